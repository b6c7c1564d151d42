#pragma once

#include <map>
#include <memory>

#include "platform/message_map.h"
#include "platform/resources.h"
#include "platform/win32/dialog_template_builder.h"
#include "platform/win32/windows_api.h"

namespace platform {

class Dialog;
class VirtualListView;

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
  // The list with this id, made with the window; null when there is none.
  VirtualListView* List(int controlId) const;

  void Dispatch(Event event, int controlId, void* arguments);
  // A size in pixels that the dialog's code gives a control, such as a list's row height,
  // grown as the dialog's font grows with the screen's resolution.
  static int ScaledPixels(HWND window, int pixels);

 private:
  static INT_PTR CALLBACK Procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
  // What the dialog does with one message; false for what the dialog manager is to handle.
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnCommand(int controlId, int notification);
  void MakeLists();
  bool OnListMessage(UINT message, WPARAM wParam, LPARAM lParam);

  Dialog& m_dialog;
  DialogTemplateBuilder m_template;
  HWND m_owner;
  const DialogTemplate& m_source;
  HWND m_handle = nullptr;
  bool m_modal = false;
  std::map<int, std::unique_ptr<VirtualListView>> m_lists;
};

}  // namespace platform
