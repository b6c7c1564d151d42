#pragma once

#include "platform/geometry.h"

namespace platform {

// Where a window opens and how large.
struct WindowPlacement {
  Point frameTopLeft;  // the outer corner of its frame
  Size clientSize;     // its size inside the frame
};

// The place of a window that would be `wanted` large inside a frame that adds `frame`, on a
// screen whose free area is `available`: no larger than that area, centred in it, and each
// `slot` of the cascade one step further right and down, as far as the area allows.
WindowPlacement PlaceWindow(Size wanted, Size frame, const Rect& available, int slot);

}  // namespace platform
