#pragma once

#include <cstdint>

namespace platform {

// A place in the cascade of a program's main windows: the lowest number that no other open
// window of the program holds, on this machine and for this user. The backend holds it by
// something the system drops when the window or its process goes, a lock on a file or a
// named object, so nothing outlives the run, not even a crash.
class WindowSlot {
 public:
  // Takes the lowest free slot of the windows named `name` (UTF-8).
  explicit WindowSlot(const char* name);
  ~WindowSlot();

  WindowSlot(const WindowSlot&) = delete;
  WindowSlot& operator=(const WindowSlot&) = delete;

  // 0 for the first window; 0 as well when no slot can be held.
  int Index() const { return m_index; }

 private:
  // More copies than this side by side are rare; the rest share the last slot.
  static constexpr int kSlots = 16;

  int m_index = 0;
  // What holds the slot: the lock file's descriptor or the named object's handle; -1 for none.
  intptr_t m_holder = -1;
};

}  // namespace platform
