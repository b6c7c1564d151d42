#pragma once

#include "platform/control_hook.h"
#include "platform/win32/windows_api.h"

namespace platform {

// A ControlWindow names its window by the window's own handle, so that it is as cheap to copy
// as the handle and stays valid exactly as long as the window does.
inline HWND WindowHandle(ControlWindow window) {
  return reinterpret_cast<HWND>(window.Native());
}

inline ControlWindow ControlWindowOf(HWND window) {
  return ControlWindow(reinterpret_cast<NativeWindow*>(window));
}

}  // namespace platform
