#pragma once

#include <QString>

namespace platform {

// A place in the cascade of a program's main windows: the lowest number that no other open
// window of the program holds, on this machine and for this user. It is held by a lock on a
// file in the user's runtime directory, which the system drops when the window or its
// process goes, so nothing outlives the run, not even a crash.
class WindowSlot {
 public:
  // Takes the lowest free slot of the windows named `name`.
  explicit WindowSlot(const QString& name);
  ~WindowSlot();

  WindowSlot(const WindowSlot&) = delete;
  WindowSlot& operator=(const WindowSlot&) = delete;

  // 0 for the first window; 0 as well when no lock can be had.
  int Index() const { return m_index; }

 private:
  int m_index = 0;
  int m_lockFile = -1;
};

}  // namespace platform
