/*
 * Draws on a GDI device context. Text arrives as bytes, becomes UTF-16 in Wide according to the
 * context's encoding, and goes to the W functions to be drawn or measured. The constructor saves
 * the device context's state and the destructor restores it, so fonts, colours and alignment set
 * in between last no longer than the object.
 */
#include "platform/win32/gdi_paint_context.h"

#include <cstring>
#include <string_view>

#include "platform/win32/encoded_wide_text.h"
#include "platform/win32/gdi_font.h"

namespace platform {

COLORREF ToColorRef(Color color) {
  return RGB(color.red, color.green, color.blue);
}

RECT ToRECT(const Rect& rect) {
  return RECT{rect.left, rect.top, rect.right, rect.bottom};
}

Rect FromRECT(const RECT& rect) {
  return Rect{rect.left, rect.top, rect.right, rect.bottom};
}

GdiPaintContext::GdiPaintContext(HDC dc, TextEncoding encoding)
    : m_dc(dc), m_encoding(encoding), m_savedState(SaveDC(dc)) {
  // Text lies over whatever was painted beneath it.
  SetBkMode(m_dc, TRANSPARENT);
}

GdiPaintContext::~GdiPaintContext() {
  // The device context must still be valid here, so this object has to go before the context is
  // released.
  RestoreDC(m_dc, m_savedState);
}

std::wstring GdiPaintContext::Wide(const char* text, int length) const {
  // A negative length means the text ends at its null; otherwise exactly that many bytes are read
  // and no null is needed.
  const std::string_view bytes(text, length < 0 ? std::strlen(text) : static_cast<size_t>(length));
  return WideFromEncoded(m_encoding, bytes);
}

void GdiPaintContext::FillRect(const Rect& rect, Color color) {
  // ExtTextOut with an opaque rectangle fills with the background colour without a brush.
  const RECT area = ToRECT(rect);
  const COLORREF previous = SetBkColor(m_dc, ToColorRef(color));
  ExtTextOutW(m_dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
  SetBkColor(m_dc, previous);
}

void GdiPaintContext::SetTextColor(Color color) {
  ::SetTextColor(m_dc, ToColorRef(color));
}

void GdiPaintContext::DrawText(const char* text, const Rect& rect, uint32_t format) {
  std::wstring shown = Wide(text, -1);
  RECT area = ToRECT(rect);
  // DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX shows an ampersand as
  // itself.
  UINT flags = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  if (format & kDrawTextEndEllipsis) flags |= DT_END_ELLIPSIS;
  DrawTextW(m_dc, shown.data(), static_cast<int>(shown.size()), &area, flags);
}

Font GdiPaintContext::SelectFont(const Font& font) {
  // The font returned is the one selected before, so passing it back to SelectFont undoes the
  // change.
  return MakeFont(static_cast<HFONT>(SelectObject(m_dc, FontHandle(font))));
}

void GdiPaintContext::TextOut(Point origin, const char* text, int length) {
  const std::wstring shown = Wide(text, length);
  // With TA_NOUPDATECP the text is placed at the given origin, not at the current position.
  SetTextAlign(m_dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  TextOutW(m_dc, origin.x, origin.y, shown.data(), static_cast<int>(shown.size()));
}

Size GdiPaintContext::GetTextExtent(const char* text, int length) {
  const std::wstring measured = Wide(text, length);
  SIZE extent{};
  GetTextExtentPoint32W(m_dc, measured.data(), static_cast<int>(measured.size()), &extent);
  if (measured.empty()) {
    // The height of a line holds even when the line is empty.
    TEXTMETRICW metrics{};
    GetTextMetricsW(m_dc, &metrics);
    extent.cy = metrics.tmHeight;
  }
  return Size{extent.cx, extent.cy};
}

void GdiPaintContext::DrawLine(Point from, Point to, const Pen& pen) {
  HPEN line = CreatePen(PS_SOLID, pen.width, ToColorRef(pen.color));
  const HGDIOBJ previous = SelectObject(m_dc, line);
  MoveToEx(m_dc, from.x, from.y, nullptr);
  LineTo(m_dc, to.x, to.y);
  // The pen must leave the device context before it is deleted. LineTo leaves out the end point: a
  // one-pixel line from x 0 to 10 covers 0 to 9.
  SelectObject(m_dc, previous);
  DeleteObject(line);
}

}  // namespace platform
