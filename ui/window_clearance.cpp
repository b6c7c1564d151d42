#include "ui/window_clearance.h"

#include <algorithm>
#include <cstdint>

namespace {

using platform::Point;
using platform::Rect;

// The start of a span of `length` moved as little as it takes to lie within [begin, end); a
// span longer than that keeps its start on it.
int Within(int start, int length, int begin, int end) {
  return std::max(begin, std::min(start, end - length));
}

// The pixels the two share; none when either is empty.
int64_t OverlapArea(const Rect& a, const Rect& b) {
  const int64_t width = std::min(a.right, b.right) - std::max(a.left, b.left);
  const int64_t height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return std::max<int64_t>(width, 0) * std::max<int64_t>(height, 0);
}

}  // namespace

std::optional<Point> PlaceClearOf(const Rect& window, const Rect& area, const Rect& workArea) {
  if (OverlapArea(window, area) == 0) return std::nullopt;
  const int width = window.right - window.left;
  const int height = window.bottom - window.top;
  // Above and below come first, so that they win a tie: an area such as a list's row is wide
  // and flat, and these are the usual way out of it.
  const Point beside[] = {
      {window.left, area.top - height},
      {window.left, area.bottom},
      {area.left - width, window.top},
      {area.right, window.top},
  };
  Point best{};
  int64_t bestOverlap = INT64_MAX;
  int64_t bestDistance = INT64_MAX;
  for (const Point wanted : beside) {
    const Point place{Within(wanted.x, width, workArea.left, workArea.right),
                      Within(wanted.y, height, workArea.top, workArea.bottom)};
    const int64_t overlap =
        OverlapArea(Rect{place.x, place.y, place.x + width, place.y + height}, area);
    const int64_t dx = place.x - window.left;
    const int64_t dy = place.y - window.top;
    const int64_t distance = dx * dx + dy * dy;
    if (overlap < bestOverlap || (overlap == bestOverlap && distance < bestDistance)) {
      best = place;
      bestOverlap = overlap;
      bestDistance = distance;
    }
  }
  return best;
}
