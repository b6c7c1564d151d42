#pragma once

namespace platform {

struct Point {
  int x;
  int y;
};

struct Size {
  int width;
  int height;
};

// A rectangle in pixels; right and bottom lie just outside it.
struct Rect {
  int left;
  int top;
  int right;
  int bottom;
};

inline bool Contains(const Rect& rect, Point point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}

}  // namespace platform
