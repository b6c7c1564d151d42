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

// Whether the two share a pixel; an empty rectangle shares none.
inline bool Intersects(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom &&
         a.left < a.right && a.top < a.bottom && b.left < b.right && b.top < b.bottom;
}

}  // namespace platform
