/*
 * Reads the mouse pointer's position in screen coordinates into a platform Point.
 */
#include "platform/cursor.h"

#include "platform/win32/windows_api.h"

namespace platform {

Point CursorPosition() {
  POINT position{};
  GetCursorPos(&position);
  return Point{position.x, position.y};
}

}  // namespace platform
