#include "platform/qt/window_placement.h"

#include <algorithm>

namespace platform {

namespace {
// About a caption's height, so that each copy's caption shows below the one before.
constexpr int kCascadeStep = 32;
}  // namespace

WindowPlacement PlaceWindow(QSize wanted, QSize frame, const QRect& available, int slot) {
  const QSize room = (available.size() - frame).expandedTo(QSize(0, 0));
  const QSize first = wanted.boundedTo(room);
  const QSize spare = room - first;
  // The copies step right and down from the centre while there is room beside it, then start
  // again at the centre. Where there is none, the second copy still steps, a step smaller.
  const int steps = std::min(spare.width() / 2, spare.height() / 2) / kCascadeStep;
  const int step = kCascadeStep * (slot % std::max(steps + 1, 2));
  const QPoint corner =
      available.topLeft() + QPoint(spare.width() / 2 + step, spare.height() / 2 + step);
  const QSize left(available.right() + 1 - corner.x(), available.bottom() + 1 - corner.y());
  return {corner, first.boundedTo(left - frame)};
}

}  // namespace platform
