#pragma once

#include <vector>

#include "platform/win32/windows_api.h"

namespace platform {

// While it lives, the thread's other windows take no input, as under a modal dialog of the
// whole application: the dialog manager disables only a modal window's owner, which would
// leave, say, the main dialog usable under a box that its Find window opened. Made just
// before the modal window, it keeps the windows that are enabled then, shown or not, and
// enables them again when it goes.
class ThreadModalScope {
 public:
  // `owner` is left to the dialog manager, which disables it and enables it again itself.
  explicit ThreadModalScope(HWND owner);
  ~ThreadModalScope();

  ThreadModalScope(const ThreadModalScope&) = delete;
  ThreadModalScope& operator=(const ThreadModalScope&) = delete;

 private:
  std::vector<HWND> m_disabled;
};

}  // namespace platform
