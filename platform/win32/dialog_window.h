#pragma once

#include "platform/resources.h"
#include "platform/win32/dialog_template_builder.h"
#include "platform/win32/windows_api.h"

namespace platform {

class Dialog;

// The window of a Dialog: made by the dialog manager from the dialog's template, it hands
// the controls' notifications to the dialog's message map.
class DialogWindow {
 public:
  // `layout` is null for a dialog of fixed size. `owner` is the window the dialog belongs to,
  // or null.
  DialogWindow(Dialog& dialog, const DialogTemplate& dialogTemplate, const DialogLayout* layout,
               HWND owner);
  ~DialogWindow();

  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;

  // Makes the window and waits until End; returns the result given to End.
  int RunModal();
  // Makes the window and shows it without waiting.
  void CreateModeless();
  // A modal window ends its wait; a modeless one hides, to be shown again.
  void End(int result);

  // Null until the window is made and after it is gone.
  HWND Handle() const { return m_handle; }
  // The control with this id; null when there is none.
  HWND Control(int controlId) const;

 private:
  static INT_PTR CALLBACK Procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
  // What the dialog does with one message; false for what the dialog manager is to handle.
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnCommand(int controlId, int notification);

  Dialog& m_dialog;
  DialogTemplateBuilder m_template;
  HWND m_owner;
  HWND m_handle = nullptr;
  bool m_modal = false;
};

}  // namespace platform
