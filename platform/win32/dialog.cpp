/*
 * Carries out the platform-neutral dialog calls by passing them to a DialogWindow, which the
 * dialog owns, or straight to the Win32 window behind it. Create and DoModal build that window
 * from the application's resources; its WM_INITDIALOG sets up the controls before OnInitDialog
 * runs, so calls that reach controls belong there or later. Text crosses as UTF-8 on this side and
 * UTF-16 on the system's, except in edit boxes given an encoding, whose bytes go through
 * EncodedEdit. A template, table or control that the resources lack ends the program.
 */
#include "platform/dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "phrases/windows/wide_text.h"
#include "platform/application.h"
#include "platform/list_control.h"
#include "platform/utf8_copy.h"
#include "platform/win32/dialog_window.h"
#include "platform/win32/encoded_edit.h"
#include "platform/win32/native_icon.h"

namespace platform {

namespace {

std::string WindowTextOf(HWND window) {
  if (window == nullptr) return {};
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  // The extra character is room for the terminator, and the resize drops it: for "abc" the buffer
  // holds 4, 3 are copied and 3 remain.
  text.resize(
      static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return Utf8FromWide(text);
}

[[noreturn]] void MissingResource(const char* what, int id) {
  std::fprintf(stderr, "%s %d is missing\n", what, id);
  std::abort();
}

}  // namespace

Dialog::~Dialog() {
  delete m_window;
}

void Dialog::Build(bool modal) {
  const ResourceBundle& resources = Application::Current().Resources();
  const DialogTemplate* dialogTemplate = FindDialogTemplate(resources, m_templateId);
  if (dialogTemplate == nullptr) MissingResource("dialog template", m_templateId);
  // A modal dialog without a parent belongs to the window it is opened from, so that it
  // opens over that window; the program's first dialog has none.
  HWND owner = m_parent != nullptr && m_parent->Window() != nullptr ? m_parent->Window()->Handle()
               : modal                                              ? GetActiveWindow()
                                                                    : nullptr;
  // Each build starts afresh: deleting the old DialogWindow also destroys its native window if
  // that still exists, and its list views and encoded edits go with it.
  delete m_window;
  m_window =
      new DialogWindow(*this, *dialogTemplate, FindDialogLayout(resources, m_templateId), owner);
}

void Dialog::Create() {
  // Ending a modeless dialog only hides it, so a later call shows the same window with its
  // contents kept. A new one is built only when none was made or its handle has been destroyed.
  if (m_window == nullptr || m_window->Handle() == nullptr) {
    Build(/*modal=*/false);
    m_window->CreateModeless();
    return;
  }
  ShowWindow(m_window->Handle(), SW_SHOW);
  SetForegroundWindow(m_window->Handle());
}

int Dialog::DoModal() {
  Build(/*modal=*/true);
  return m_window->RunModal();
}

void Dialog::EndDialog(int result) {
  // The result reaches DoModal's caller only for a modal dialog; a modeless one is hidden and the
  // number dropped.
  if (m_window != nullptr) m_window->End(result);
}

bool Dialog::IsWindowVisible() const {
  return m_window != nullptr && m_window->Handle() != nullptr &&
         ::IsWindowVisible(m_window->Handle());
}

Rect Dialog::GetWindowRect() const {
  RECT rect;
  ::GetWindowRect(m_window->Handle(), &rect);
  return Rect{rect.left, rect.top, rect.right, rect.bottom};
}

void Dialog::MoveWindow(Point frameTopLeft) {
  SetWindowPos(m_window->Handle(), nullptr, frameTopLeft.x, frameTopLeft.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Rect Dialog::GetWorkArea() const {
  // The nearest monitor is taken, so a window lying off every screen still gets a work area.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(m_window->Handle(), MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& area = monitor.rcWork;
  return Rect{area.left, area.top, area.right, area.bottom};
}

void Dialog::SetWindowText(const char* text) {
  SetWindowTextW(m_window->Handle(), WideFromUtf8(text).c_str());
}

int Dialog::GetWindowText(char* buffer, int size) const {
  return CopyWholeCharacters(WindowTextOf(m_window->Handle()), buffer, size);
}

void Dialog::LoadAccelerators(int tableId) {
  m_accelerators = FindAcceleratorTable(Application::Current().Resources(), tableId);
  if (m_accelerators == nullptr) MissingResource("accelerator table", tableId);
}

void Dialog::AttachList(int controlId, ListControl& list) {
  // The view belongs to the DialogWindow, so a list must be attached again after each build.
  list.m_view = m_window->List(controlId);
  if (list.m_view == nullptr) MissingResource("list control", controlId);
}

void Dialog::SetIcon(const Icon& icon) {
  // The caption and the task bar take the icon in the sizes the system draws them at.
  const HWND window = m_window->Handle();
  SendMessageW(window, WM_SETICON, ICON_BIG,
               reinterpret_cast<LPARAM>(NativeIcon(icon, GetSystemMetrics(SM_CXICON))));
  SendMessageW(window, WM_SETICON, ICON_SMALL,
               reinterpret_cast<LPARAM>(NativeIcon(icon, GetSystemMetrics(SM_CXSMICON))));
}

int Dialog::GetDlgItemText(int controlId, char* buffer, int size) const {
  const EncodedEdit* encoded = m_window->Encoded(controlId);
  // A size of zero or less takes the plain path too, as size - 1 below would be negative.
  if (encoded == nullptr || size <= 0) {
    return CopyWholeCharacters(WindowTextOf(m_window->Control(controlId)), buffer, size);
  }
  // One byte is kept back for the terminator: a size of 16 asks for at most 15.
  const std::string bytes = encoded->Bytes(size - 1);
  std::memcpy(buffer, bytes.data(), bytes.size());
  buffer[bytes.size()] = '\0';
  return static_cast<int>(bytes.size());
}

void Dialog::SetDlgItemText(int controlId, const char* text, int length) {
  // The edit box sends its change notification from inside this call, as the dialogs expect.
  if (EncodedEdit* encoded = m_window->Encoded(controlId)) {
    encoded->SetBytes(text, length);
    return;
  }
  SetDlgItemTextW(m_window->Handle(), controlId,
                  WideFromUtf8(std::string_view(text, static_cast<size_t>(length))).c_str());
}

void Dialog::SetEditEncoding(int controlId, const char* encodingName, int maxBytes,
                             int refusalMessageId) {
  if (m_window->Control(controlId) == nullptr) MissingResource("edit box", controlId);
  m_window->SetEditEncoding(controlId, encodingName, maxBytes, refusalMessageId);
}

bool Dialog::IsDlgItemTextAsGiven(int controlId) const {
  const EncodedEdit* encoded = m_window->Encoded(controlId);
  return encoded != nullptr && encoded->ShowsFilledText();
}

int Dialog::GetFocusId() const {
  const HWND focus = GetFocus();
  // Only the dialog's direct children count; focus deeper inside a control gives kNoControlId.
  if (focus == nullptr || GetParent(focus) != m_window->Handle()) return kNoControlId;
  return GetDlgCtrlID(focus);
}

void Dialog::GotoDlgCtrl(int controlId) {
  // As Tab does: the dialog manager selects an edit box's whole text.
  if (HWND control = m_window->Control(controlId)) {
    // TRUE says that wParam is a control's handle, not a direction to move in.
    SendMessageW(m_window->Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
  }
}

bool Dialog::IsDlgButtonChecked(int controlId) const {
  return ::IsDlgButtonChecked(m_window->Handle(), controlId) == BST_CHECKED;
}

}  // namespace platform
