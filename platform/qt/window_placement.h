#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace platform {

// Where a window opens and how large.
struct WindowPlacement {
  QPoint frameTopLeft;  // the outer corner of its frame
  QSize clientSize;     // its size inside the frame
};

// The place of a window that would be `wanted` large inside a frame that adds `frame`, on a
// screen whose free area is `available`: no larger than that area, centred in it, and each
// `slot` of the cascade one step further right and down, as far as the area allows.
WindowPlacement PlaceWindow(QSize wanted, QSize frame, const QRect& available, int slot);

}  // namespace platform
