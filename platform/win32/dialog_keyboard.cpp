#include "platform/win32/dialog_keyboard.h"

#include "platform/accelerator.h"
#include "platform/win32/dialog_window.h"
#include "platform/win32/message_box_window.h"

namespace platform {

namespace {

// The modal loops hand messages to IsDialogMessageW, which hands them to the hook, which for
// a modeless dialog hands them to IsDialogMessageW again: the inner round passes them on.
thread_local bool t_translating = false;

// The key as accelerator tables name it; 0 for any key they cannot name.
int AcceleratorKeyOf(WPARAM virtualKey) {
  if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) {
    return static_cast<int>(
        virtualKey);  // these keys' codes are their characters, as in the tables
  }
  if (virtualKey == VK_DELETE) return kKeyDelete;
  if (virtualKey >= VK_F1 && virtualKey <= VK_F12) {
    return kKeyF1 + static_cast<int>(virtualKey - VK_F1);
  }
  return 0;
}

// The modifiers held when the key went down; the thread's key state is that of the message
// being handled.
uint32_t HeldModifiers() {
  uint32_t modifiers = kModifierNone;
  if (GetKeyState(VK_CONTROL) < 0) modifiers |= kModifierCtrl;
  if (GetKeyState(VK_SHIFT) < 0) modifiers |= kModifierShift;
  if (GetKeyState(VK_MENU) < 0) modifiers |= kModifierAlt;
  return modifiers;
}

bool IsEditBox(HWND window) {
  wchar_t className[16];
  return GetClassNameW(window, className, static_cast<int>(std::size(className))) > 0 &&
         lstrcmpiW(className, L"Edit") == 0;
}

LRESULT CALLBACK MessageFilter(int code, WPARAM wParam, LPARAM lParam) {
  if (code == MSGF_DIALOGBOX && PreTranslateDialogMessage(*reinterpret_cast<MSG*>(lParam))) {
    return TRUE;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

bool PreTranslateDialogMessage(MSG& message) {
  if (t_translating || message.hwnd == nullptr) return false;
  HWND root = GetAncestor(message.hwnd, GA_ROOT);
  if (const MessageBoxWindow* box = MessageBoxWindow::FromHandle(root)) {
    return box->TranslateKey(message);
  }
  DialogWindow* window = DialogWindow::FromHandle(root);
  if (window == nullptr) return false;
  t_translating = true;
  bool used = false;
  if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
    const HWND focus = GetFocus();
    const bool inDialog = focus != nullptr && GetParent(focus) == root;
    const KeyPress press{AcceleratorKeyOf(message.wParam), HeldModifiers(),
                         inDialog ? GetDlgCtrlID(focus) : kNoControlId,
                         inDialog && IsEditBox(focus)};
    used = window->TranslateAccelerator(press);
  }
  // A modal dialog's own loop gives it to the dialog manager next.
  if (!used && !window->IsModal()) used = IsDialogMessageW(root, &message);
  t_translating = false;
  return used;
}

void FilterModalLoopMessages() {
  [[maybe_unused]] thread_local const HHOOK hook =
      SetWindowsHookExW(WH_MSGFILTER, MessageFilter, nullptr, GetCurrentThreadId());
}

}  // namespace platform
