#pragma once

#include <cstdint>

namespace platform {

struct Color {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
  bool operator==(const Color&) const = default;
};

// A rectangle in pixels; right and bottom lie just outside it.
struct Rect {
  int left;
  int top;
  int right;
  int bottom;
};

// What an owner-drawn control gives its owner to paint with, for the time of one paint.
class PaintContext {
 public:
  virtual ~PaintContext() = default;

  virtual void FillRect(const Rect& rect, Color color) = 0;
  virtual void SetTextColor(Color color) = 0;
  // Draws NUL-terminated UTF-8 text on one line, left-aligned and vertically centred in
  // `rect`, clipped to it, without a background of its own.
  virtual void DrawText(const char* text, const Rect& rect) = 0;
};

}  // namespace platform
