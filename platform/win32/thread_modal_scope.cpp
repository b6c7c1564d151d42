/*
 * Disables the calling thread's other enabled top-level windows for the object's life, gathering
 * them all before it changes any.
 */
#include "platform/win32/thread_modal_scope.h"

namespace platform {

namespace {

struct Search {
  HWND owner;
  std::vector<HWND>* found;
};

BOOL CALLBACK CollectEnabled(HWND window, LPARAM search) {
  const auto& [owner, found] = *reinterpret_cast<Search*>(search);
  // Windows disabled already are left out, so that the destructor does not enable what was
  // disabled before the scope began.
  if (window != owner && IsWindowEnabled(window)) found->push_back(window);
  return TRUE;
}

}  // namespace

ThreadModalScope::ThreadModalScope(HWND owner) {
  Search search{owner, &m_disabled};
  EnumThreadWindows(GetCurrentThreadId(), CollectEnabled, reinterpret_cast<LPARAM>(&search));
  for (HWND window : m_disabled) EnableWindow(window, FALSE);
}

ThreadModalScope::~ThreadModalScope() {
  // A window may have gone meanwhile.
  for (HWND window : m_disabled) {
    if (IsWindow(window)) EnableWindow(window, TRUE);
  }
}

}  // namespace platform
