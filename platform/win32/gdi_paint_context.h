#pragma once

#include <string>

#include "phrases/text_encoding.h"
#include "platform/paint_context.h"
#include "platform/win32/windows_api.h"

namespace platform {

// A PaintContext on a GDI device context, for the time of one paint: it restores what it
// selected into the context when it goes.
class GdiPaintContext final : public PaintContext {
 public:
  // Texts are in `encoding`: a list's rows are in their file's, everything else is UTF-8.
  explicit GdiPaintContext(HDC dc, TextEncoding encoding = TextEncoding::kUtf8);
  ~GdiPaintContext() override;

  GdiPaintContext(const GdiPaintContext&) = delete;
  GdiPaintContext& operator=(const GdiPaintContext&) = delete;

  void FillRect(const Rect& rect, Color color) override;
  void SetTextColor(Color color) override;
  void DrawText(const char* text, const Rect& rect, uint32_t format) override;
  Font SelectFont(const Font& font) override;
  void TextOut(Point origin, const char* text, int length) override;
  Size GetTextExtent(const char* text, int length) override;
  void DrawLine(Point from, Point to, const Pen& pen) override;

 private:
  std::wstring Wide(const char* text, int length) const;

  HDC m_dc;
  TextEncoding m_encoding;
  int m_savedState;
};

COLORREF ToColorRef(Color color);
RECT ToRECT(const Rect& rect);
Rect FromRECT(const RECT& rect);

}  // namespace platform
