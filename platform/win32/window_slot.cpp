#include "platform/win32/window_slot.h"

#include <algorithm>

namespace platform {

namespace {
// More copies than this side by side are rare; the rest share the last slot.
constexpr int kSlots = 16;
}  // namespace

WindowSlot::WindowSlot(const std::wstring& name) {
  // A backslash would name a namespace of its own.
  std::wstring base = name;
  std::replace(base.begin(), base.end(), L'\\', L'_');
  for (int index = 0; index < kSlots; ++index) {
    const std::wstring objectName = L"Local\\" + base + L"-window-" + std::to_wstring(index);
    HANDLE holder = CreateMutexW(nullptr, FALSE, objectName.c_str());
    if (holder == nullptr) return;
    // Whoever made the object first, in this process or another, holds its slot.
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
      m_index = index;
      m_holder = holder;
      return;
    }
    CloseHandle(holder);
  }
  m_index = kSlots - 1;
}

WindowSlot::~WindowSlot() {
  if (m_holder != nullptr) CloseHandle(m_holder);
}

}  // namespace platform
