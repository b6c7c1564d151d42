#include "platform/stretch_geometry.h"

#include <algorithm>

namespace platform {

namespace {

struct Span {
  int start;
  int end;
};

// A control's span along one axis, for a dialog `change` pixels longer than its template.
Span Follow(int start, int end, int line, int change) {
  if (start >= line) return {start + change, end + change};
  if (end > line) return {start, std::max(end + change, start)};
  return {start, end};
}

}  // namespace

Rect StretchGeometry(const Rect& templateGeometry, Point stretch, Size change) {
  const Span x = Follow(templateGeometry.left, templateGeometry.right, stretch.x, change.width);
  const Span y = Follow(templateGeometry.top, templateGeometry.bottom, stretch.y, change.height);
  return Rect{x.start, y.start, x.end, y.end};
}

}  // namespace platform
