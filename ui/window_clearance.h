#pragma once

#include <optional>

#include "platform/geometry.h"

// Where a window whose frame lies at `window` goes so that it no longer covers `area`, all in
// screen pixels: just above, below, left or right of the area, wholly inside `workArea`,
// whichever moves it least. Where none of these clears the area, the one that covers the least
// of it. None while the window does not cover the area, so that it stays where the user put it.
std::optional<platform::Point> PlaceClearOf(const platform::Rect& window,
                                            const platform::Rect& area,
                                            const platform::Rect& workArea);
