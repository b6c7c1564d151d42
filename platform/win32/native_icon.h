#pragma once

#include "platform/icon.h"
#include "platform/win32/windows_api.h"

namespace platform {

// The icon as the system draws it, from the picture nearest `pixels` in size, scaled to it;
// null for an empty icon or one whose picture cannot be read. It is made once for each size
// and kept for the life of the program, as the system's shared icons are.
HICON NativeIcon(const Icon& icon, int pixels);

}  // namespace platform
