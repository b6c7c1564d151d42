#include "platform/win32/dialog_window.h"

#include "platform/dialog.h"
#include "platform/win32/virtual_list_view.h"

namespace platform {

namespace {
// The window that the dialog manager is making on this thread, until its WM_INITDIALOG.
thread_local DialogWindow* t_windowBeingMade = nullptr;

// The screen resolution at which a template's pixels are meant.
constexpr int kTemplateDpi = USER_DEFAULT_SCREEN_DPI;
}  // namespace

DialogWindow::DialogWindow(Dialog& dialog, const DialogTemplate& dialogTemplate,
                           const DialogLayout* layout, HWND owner)
    : m_dialog(dialog),
      m_template(dialogTemplate, layout != nullptr),
      m_owner(owner),
      m_source(dialogTemplate) {}

DialogWindow::~DialogWindow() {
  if (m_handle == nullptr) return;
  // The window may outlive its dialog's wait no longer than the dialog itself.
  SetWindowLongPtrW(m_handle, DWLP_USER, 0);
  DestroyWindow(m_handle);
}

int DialogWindow::RunModal() {
  m_modal = true;
  t_windowBeingMade = this;
  const INT_PTR result =
      DialogBoxIndirectParamW(GetModuleHandleW(nullptr), m_template.Get(), m_owner, Procedure,
                              reinterpret_cast<LPARAM>(this));
  t_windowBeingMade = nullptr;
  m_handle = nullptr;
  return static_cast<int>(result);
}

void DialogWindow::CreateModeless() {
  m_modal = false;
  t_windowBeingMade = this;
  CreateDialogIndirectParamW(GetModuleHandleW(nullptr), m_template.Get(), m_owner, Procedure,
                             reinterpret_cast<LPARAM>(this));
  t_windowBeingMade = nullptr;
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

VirtualListView* DialogWindow::List(int controlId) const {
  const auto found = m_lists.find(controlId);
  return found != m_lists.end() ? found->second.get() : nullptr;
}

void DialogWindow::Dispatch(Event event, int controlId, void* arguments) {
  m_dialog.Dispatch(event, controlId, arguments);
}

int DialogWindow::ScaledPixels(HWND window, int pixels) {
  return MulDiv(pixels, static_cast<int>(GetDpiForWindow(window)), kTemplateDpi);
}

void DialogWindow::MakeLists() {
  m_lists.clear();
  for (const ControlTemplate& control : m_source.controls) {
    if (control.kind != ControlKind::kVirtualList) continue;
    if (const HWND list = Control(control.id)) {
      m_lists[control.id] = std::make_unique<VirtualListView>(*this, list, control.id);
    }
  }
}

INT_PTR CALLBACK DialogWindow::Procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* window = reinterpret_cast<DialogWindow*>(lParam);
    t_windowBeingMade = nullptr;
    SetWindowLongPtrW(handle, DWLP_USER, lParam);
    window->m_handle = handle;
    window->MakeLists();
    // True lets the dialog manager put the focus on the first control with a tab stop.
    return window->m_dialog.OnInitDialog();
  }
  auto* window = reinterpret_cast<DialogWindow*>(GetWindowLongPtrW(handle, DWLP_USER));
  if (window == nullptr) {
    // The controls are made, and the lists measured, before WM_INITDIALOG; nothing else
    // reaches the dialog before it.
    if (message != WM_MEASUREITEM || t_windowBeingMade == nullptr) return FALSE;
    t_windowBeingMade->m_handle = handle;
    return t_windowBeingMade->OnListMessage(message, wParam, lParam);
  }
  return window->HandleMessage(message, wParam, lParam);
}

bool DialogWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
      return OnListMessage(message, wParam, lParam);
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

bool DialogWindow::OnListMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = TRUE;
  if (message == WM_MEASUREITEM) {
    // Asked while the list is made, before the dialog can reach it.
    auto& measure = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (measure.CtlType != ODT_LISTVIEW) return false;
    const int controlId = static_cast<int>(measure.CtlID);
    MeasureItemInfo info{controlId, static_cast<int32_t>(measure.itemHeight)};
    Dispatch(Event::kMeasureItem, controlId, &info);
    if (info.itemHeight > 0) {
      measure.itemHeight = static_cast<UINT>(ScaledPixels(m_handle, info.itemHeight));
    }
  } else if (message == WM_DRAWITEM) {
    const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    VirtualListView* list = List(static_cast<int>(wParam));
    if (draw.CtlType != ODT_LISTVIEW || list == nullptr) return false;
    list->Draw(draw);
  } else {
    const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
    VirtualListView* list = List(static_cast<int>(header.idFrom));
    if (list == nullptr || !list->HandleNotify(header, &result)) return false;
  }
  // The dialog manager answers these with what the procedure leaves here.
  SetWindowLongPtrW(m_handle, DWLP_MSGRESULT, result);
  return true;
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
