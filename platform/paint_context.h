#pragma once

#include <cstdint>

#include "platform/font.h"
#include "platform/geometry.h"

namespace platform {

struct Color {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
  bool operator==(const Color&) const = default;
};

// A solid line's colour and thickness in pixels.
struct Pen {
  Color color;
  int width;
};

// How DrawText fits its text into the rectangle; combine with |.
enum DrawTextFormat : uint32_t {
  kDrawTextClip = 0,               // a text too wide is cut at the rectangle's edge
  kDrawTextEndEllipsis = 1u << 0,  // a text too wide ends in an ellipsis inside the rectangle
};

// What a control gives the code that paints it, for the time of one paint. Text is always
// drawn without a background of its own, over whatever lies beneath.
class PaintContext {
 public:
  virtual ~PaintContext() = default;

  virtual void FillRect(const Rect& rect, Color color) = 0;
  virtual void SetTextColor(Color color) = 0;
  // Draws NUL-terminated text on one line, left-aligned and vertically centred in `rect`,
  // clipped to it; `format` holds DrawTextFormat bits. Text is UTF-8, or in the encoding that
  // the control was given (ListControl::SetTextEncoding).
  virtual void DrawText(const char* text, const Rect& rect, uint32_t format) = 0;

  // Makes `font` the font of the text that follows; returns the font it replaces.
  virtual Font SelectFont(const Font& font) = 0;
  // Draws `length` bytes of text on one line with the top-left corner of its first
  // character cell at `origin`. Nothing but the edge of the control clips it.
  virtual void TextOut(Point origin, const char* text, int length) = 0;
  // The width and height of the line TextOut would draw in the current font.
  virtual Size GetTextExtent(const char* text, int length) = 0;
  virtual void DrawLine(Point from, Point to, const Pen& pen) = 0;
};

}  // namespace platform
