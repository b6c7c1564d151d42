#include "platform/win32/dialog_window.h"

#include "platform/dialog.h"

namespace platform {

DialogWindow::DialogWindow(Dialog& dialog, const DialogTemplate& dialogTemplate,
                           const DialogLayout* layout, HWND owner)
    : m_dialog(dialog), m_template(dialogTemplate, layout != nullptr), m_owner(owner) {}

DialogWindow::~DialogWindow() {
  if (m_handle == nullptr) return;
  // The window may outlive its dialog's wait no longer than the dialog itself.
  SetWindowLongPtrW(m_handle, DWLP_USER, 0);
  DestroyWindow(m_handle);
}

int DialogWindow::RunModal() {
  m_modal = true;
  const INT_PTR result =
      DialogBoxIndirectParamW(GetModuleHandleW(nullptr), m_template.Get(), m_owner, Procedure,
                              reinterpret_cast<LPARAM>(this));
  m_handle = nullptr;
  return static_cast<int>(result);
}

void DialogWindow::CreateModeless() {
  m_modal = false;
  CreateDialogIndirectParamW(GetModuleHandleW(nullptr), m_template.Get(), m_owner, Procedure,
                             reinterpret_cast<LPARAM>(this));
  if (m_handle != nullptr) ShowWindow(m_handle, SW_SHOW);
}

void DialogWindow::End(int result) {
  if (m_handle == nullptr) return;
  if (m_modal) {
    ::EndDialog(m_handle, result);
  } else {
    ShowWindow(m_handle, SW_HIDE);
  }
}

HWND DialogWindow::Control(int controlId) const {
  return m_handle != nullptr ? ::GetDlgItem(m_handle, controlId) : nullptr;
}

INT_PTR CALLBACK DialogWindow::Procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* window = reinterpret_cast<DialogWindow*>(lParam);
    SetWindowLongPtrW(handle, DWLP_USER, lParam);
    window->m_handle = handle;
    // True lets the dialog manager put the focus on the first control with a tab stop.
    return window->m_dialog.OnInitDialog();
  }
  auto* window = reinterpret_cast<DialogWindow*>(GetWindowLongPtrW(handle, DWLP_USER));
  return window != nullptr && window->HandleMessage(message, wParam, lParam);
}

bool DialogWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return true;
    case WM_CLOSE:
      // The close box answers as Escape does.
      m_dialog.Dispatch(Event::kClicked, kIdCancel, nullptr);
      return true;
    case WM_NCDESTROY:
      m_handle = nullptr;
      return false;
  }
  return false;
}

void DialogWindow::OnCommand(int controlId, int notification) {
  // Enter and Escape come as a click of the default button and of Cancel.
  if (notification == BN_CLICKED) {
    m_dialog.Dispatch(Event::kClicked, controlId, nullptr);
  } else if (notification == EN_CHANGE) {
    m_dialog.Dispatch(Event::kEditChanged, controlId, nullptr);
  }
}

}  // namespace platform
