#include "platform/window_slot.h"

#include <algorithm>
#include <string>

#include "phrases/windows/wide_text.h"
#include "platform/win32/windows_api.h"

namespace platform {

WindowSlot::WindowSlot(const char* name) {
  // A backslash would name a namespace of its own.
  std::wstring base = WideFromUtf8(name);
  std::replace(base.begin(), base.end(), L'\\', L'_');
  for (int index = 0; index < kSlots; ++index) {
    const std::wstring objectName = L"Local\\" + base + L"-window-" + std::to_wstring(index);
    HANDLE holder = CreateMutexW(nullptr, FALSE, objectName.c_str());
    if (holder == nullptr) return;
    // Whoever made the object first, in this process or another, holds its slot.
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
      m_index = index;
      m_holder = reinterpret_cast<intptr_t>(holder);
      return;
    }
    CloseHandle(holder);
  }
  m_index = kSlots - 1;
}

WindowSlot::~WindowSlot() {
  if (m_holder != -1) CloseHandle(reinterpret_cast<HANDLE>(m_holder));
}

}  // namespace platform
