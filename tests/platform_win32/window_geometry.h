#pragma once

#include "platform/win32/windows_api.h"

// Where windows stand, as the tests compare them.
inline RECT WindowRectOf(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  return rect;
}

// A control's rectangle in its dialog's client pixels.
inline RECT ClientGeometryOf(HWND control) {
  RECT rect = WindowRectOf(control);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}
