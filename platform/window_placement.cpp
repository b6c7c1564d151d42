#include "platform/window_placement.h"

#include <algorithm>

namespace platform {

namespace {
// About a caption's height, so that each copy's caption shows below the one before.
constexpr int kCascadeStep = 32;
}  // namespace

WindowPlacement PlaceWindow(Size wanted, Size frame, const Rect& available, int slot) {
  const Size room{std::max(available.right - available.left - frame.width, 0),
                  std::max(available.bottom - available.top - frame.height, 0)};
  const Size first{std::min(wanted.width, room.width), std::min(wanted.height, room.height)};
  const Size spare{room.width - first.width, room.height - first.height};
  // The copies step right and down from the centre while there is room beside it, then start
  // again at the centre. Where there is none, the second copy still steps, a step smaller.
  const int steps = std::min(spare.width / 2, spare.height / 2) / kCascadeStep;
  const int step = kCascadeStep * (slot % std::max(steps + 1, 2));
  const Point corner{available.left + spare.width / 2 + step,
                     available.top + spare.height / 2 + step};
  const Size left{available.right - corner.x - frame.width,
                  available.bottom - corner.y - frame.height};
  return {corner, {std::min(first.width, left.width), std::min(first.height, left.height)}};
}

}  // namespace platform
