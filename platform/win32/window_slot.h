#pragma once

#include <string>

#include "platform/win32/windows_api.h"

namespace platform {

// A place in the cascade of a program's main windows: the lowest number that no other open
// window of the program holds, in this session. It is held by a named object of the session,
// which the system drops when the window or its process goes, so nothing outlives the run,
// not even a crash.
class WindowSlot {
 public:
  // Takes the lowest free slot of the windows named `name`.
  explicit WindowSlot(const std::wstring& name);
  ~WindowSlot();

  WindowSlot(const WindowSlot&) = delete;
  WindowSlot& operator=(const WindowSlot&) = delete;

  // 0 for the first window; 0 as well when no object can be made.
  int Index() const { return m_index; }

 private:
  int m_index = 0;
  HANDLE m_holder = nullptr;
};

}  // namespace platform
