#pragma once

#include "platform/win32/windows_api.h"

namespace platform {

// The part of the screen that `window` lies most on which windows may take: that monitor
// without its task bar and panels. The primary monitor's for a null window.
RECT WorkAreaOf(HWND window);

// Where a window `size` large stands centred over `over`, moved as little as it takes to lie
// within `area`, as far as it fits.
POINT CentredWithin(SIZE size, const RECT& over, const RECT& area);

}  // namespace platform
