#include "platform/win32/dialog_window.h"

#include <algorithm>
#include <cstdlib>

#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/stretch_geometry.h"
#include "platform/win32/dialog_keyboard.h"
#include "platform/win32/encoded_edit.h"
#include "platform/win32/encoded_wide_text.h"
#include "platform/win32/event_loop.h"
#include "platform/win32/native_icon.h"
#include "platform/win32/thread_modal_scope.h"
#include "platform/win32/virtual_list_view.h"
#include "platform/win32/work_area.h"
#include "platform/window_placement.h"
#include "platform/window_slot.h"

namespace platform {

namespace {
// The window that the dialog manager is making on this thread, until its WM_INITDIALOG.
thread_local DialogWindow* t_windowBeingMade = nullptr;

// The screen resolution at which a template's pixels are meant.
constexpr int kTemplateDpi = USER_DEFAULT_SCREEN_DPI;

// Marks the windows that are a DialogWindow's, and holds it.
constexpr wchar_t kWindowProperty[] = L"TarnelDialogWindow";

SIZE ClientSizeOf(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  return SIZE{client.right, client.bottom};
}

SIZE FrameSizeOf(HWND window) {
  RECT outer;
  ::GetWindowRect(window, &outer);
  const SIZE client = ClientSizeOf(window);
  return SIZE{outer.right - outer.left - client.cx, outer.bottom - outer.top - client.cy};
}

// The tip windows of this thread that `owner` owns: its own and its controls'.
std::vector<HWND> TipsOwnedBy(HWND owner) {
  struct Search {
    HWND owner;
    std::vector<HWND> tips;
  } search{owner, {}};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM lParam) -> BOOL {
        auto& found = *reinterpret_cast<Search*>(lParam);
        wchar_t name[32] = {};
        GetClassNameW(window, name, 32);
        if (GetWindow(window, GW_OWNER) == found.owner && lstrcmpiW(name, TOOLTIPS_CLASSW) == 0) {
          found.tips.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.tips;
}

// The controls in the order the dialog manager made them, which is the template's.
std::vector<HWND> ChildrenOf(HWND window) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}
}  // namespace

DialogWindow::DialogWindow(Dialog& dialog, const DialogTemplate& dialogTemplate,
                           const DialogLayout* layout, HWND owner)
    : m_dialog(dialog),
      m_layout(layout),
      m_template(dialogTemplate, layout != nullptr),
      m_owner(owner),
      m_source(dialogTemplate) {
  FilterModalLoopMessages();
}

DialogWindow::~DialogWindow() {
  if (m_handle == nullptr) return;
  // The window may outlive its dialog's wait no longer than the dialog itself.
  SetWindowLongPtrW(m_handle, DWLP_USER, 0);
  DestroyWindow(m_handle);
}

DialogWindow* DialogWindow::FromHandle(HWND handle) {
  return handle != nullptr ? static_cast<DialogWindow*>(GetPropW(handle, kWindowProperty))
                           : nullptr;
}

int DialogWindow::RunModal() {
  m_modal = true;
  t_windowBeingMade = this;
  const ThreadModalScope modal(m_owner);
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
    if (m_owner == nullptr) EndLoopIfNoMainWindowShows();
  }
}

HWND DialogWindow::Control(int controlId) const {
  return m_handle != nullptr ? ::GetDlgItem(m_handle, controlId) : nullptr;
}

VirtualListView* DialogWindow::List(int controlId) const {
  const auto found = m_lists.find(controlId);
  return found != m_lists.end() ? found->second.get() : nullptr;
}

void DialogWindow::SetEditEncoding(int controlId, const char* encodingName, int maxBytes,
                                   int refusalMessageId) {
  const HWND edit = Control(controlId);
  m_encodedEdits.erase(controlId);
  if (edit == nullptr) return;
  m_encodedEdits[controlId] =
      std::make_unique<EncodedEdit>(edit, EncodingOrUtf8(encodingName), maxBytes, refusalMessageId);
}

EncodedEdit* DialogWindow::Encoded(int controlId) const {
  const auto found = m_encodedEdits.find(controlId);
  return found != m_encodedEdits.end() ? found->second.get() : nullptr;
}

void DialogWindow::Dispatch(Event event, int controlId, void* arguments) {
  m_dialog.Dispatch(event, controlId, arguments);
}

bool DialogWindow::TranslateAccelerator(const KeyPress& press) {
  return m_dialog.TranslateAccelerator(press);
}

int DialogWindow::ScaledPixels(HWND window, int pixels) {
  const DialogWindow* dialog = FromHandle(window);
  if (dialog == nullptr) dialog = FromHandle(GetAncestor(window, GA_ROOT));
  const UINT dpi = dialog != nullptr ? dialog->m_dpi : GetDpiForWindow(window);
  return MulDiv(pixels, static_cast<int>(dpi), kTemplateDpi);
}

void DialogWindow::SetUpControls() {
  m_lists.clear();
  m_encodedEdits.clear();
  for (const ControlTemplate& control : m_source.controls) {
    const HWND window = Control(control.id);
    if (window == nullptr) continue;
    if (control.kind == ControlKind::kVirtualList) {
      m_lists[control.id] = std::make_unique<VirtualListView>(*this, window, control.id);
    } else if (control.kind == ControlKind::kEdit && (control.styles & kStyleNoInputMethod)) {
      // Codes are typed in Latin letters, which an input method would turn into other
      // characters: the box has none.
      ImmAssociateContextEx(window, nullptr, 0);
    }
  }
}

INT_PTR CALLBACK DialogWindow::Procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* window = reinterpret_cast<DialogWindow*>(lParam);
    t_windowBeingMade = nullptr;
    SetWindowLongPtrW(handle, DWLP_USER, lParam);
    SetPropW(handle, kWindowProperty, window);
    window->m_handle = handle;
    window->m_dpi = GetDpiForWindow(handle);
    window->SetUpControls();
    window->CompleteControls();
    // True lets the dialog manager put the focus on the first control with a tab stop.
    const bool focusFirst = window->m_dialog.OnInitDialog();
    window->Place();
    return focusFirst;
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
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED && m_layout != nullptr) Stretch();
      return false;
    case WM_DPICHANGED:
      // Handled here rather than by the dialog manager, which knows neither the layout nor
      // the sizes the dialog's code gave in pixels.
      OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return true;
    case WM_GETMINMAXINFO:
      if (m_minimumFrame.cx > 0) {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize = POINT{m_minimumFrame.cx, m_minimumFrame.cy};
      }
      return false;
    case WM_DESTROY:
      RemovePropW(m_handle, kWindowProperty);
      return false;
    case WM_NCDESTROY:
      m_handle = nullptr;
      // The controls that held the scaled fonts are gone.
      m_scaledFont.reset();
      m_scaledTipFont.reset();
      m_slot.reset();
      if (!m_modal && m_owner == nullptr) EndLoopIfNoMainWindowShows();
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

void DialogWindow::CompleteControls() {
  const std::vector<HWND> children = ChildrenOf(m_handle);
  const size_t count = std::min(children.size(), m_source.controls.size());
  for (size_t index = 0; index < count; ++index) {
    const ControlTemplate& control = m_source.controls[index];
    if (control.kind == ControlKind::kStaticIcon) {
      // The picture nearest the control's size, which the control draws at its own size.
      RECT area{};
      GetClientRect(children[index], &area);
      const HICON icon = NativeIcon(Icon::Load(std::atoi(control.text)), area.right);
      SendMessageW(children[index], STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    }
  }
  m_templateSize = ClientSizeOf(m_handle);
  if (m_layout != nullptr) {
    RECT stretch{m_layout->stretchX, m_layout->stretchY, 0, 0};
    MapDialogRect(m_handle, &stretch);
    m_stretch = POINT{stretch.left, stretch.top};
  }
  for (HWND child : children) {
    RECT geometry;
    ::GetWindowRect(child, &geometry);
    MapWindowPoints(nullptr, m_handle, reinterpret_cast<POINT*>(&geometry), 2);
    m_placements.push_back({child, geometry});
  }
}

void DialogWindow::Place() {
  const SIZE frame = FrameSizeOf(m_handle);
  const RECT area = WorkAreaOf(m_owner != nullptr ? m_owner : m_handle);
  SIZE size;
  if (m_layout == nullptr) {
    RECT outer;
    ::GetWindowRect(m_handle, &outer);
    size = SIZE{outer.right - outer.left, outer.bottom - outer.top};
  } else {
    // A main window opens a step away from the program's other main windows.
    if (m_owner == nullptr && m_slot == nullptr) {
      m_slot = std::make_unique<WindowSlot>(Application::Current().Resources().version.productName);
    }
    const WindowPlacement placement =
        PlaceWindow(Size{m_templateSize.cx, m_templateSize.cy}, Size{frame.cx, frame.cy},
                    Rect{area.left, area.top, area.right, area.bottom},
                    m_slot != nullptr ? m_slot->Index() : 0);
    size = SIZE{placement.clientSize.width + frame.cx, placement.clientSize.height + frame.cy};
    // Where the template does not fit, the window opens as large as the area and the list is
    // shorter; it may not be made smaller than that.
    m_minimumFrame = size;
    if (m_owner == nullptr) {
      SetWindowPos(m_handle, nullptr, placement.frameTopLeft.x, placement.frameTopLeft.y, size.cx,
                   size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
      return;
    }
  }
  // A dialog of a window opens over it; one of no window in the middle of the area.
  RECT over = area;
  if (m_owner != nullptr && IsWindowVisible(m_owner)) ::GetWindowRect(m_owner, &over);
  const POINT corner = CentredWithin(size, over, area);
  SetWindowPos(m_handle, nullptr, corner.x, corner.y, size.cx, size.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void DialogWindow::Stretch() const {
  const SIZE client = ClientSizeOf(m_handle);
  // A dialog of fixed size keeps its controls where the template puts them.
  const Size change = m_layout != nullptr
                          ? Size{client.cx - m_templateSize.cx, client.cy - m_templateSize.cy}
                          : Size{0, 0};
  HDWP moves = BeginDeferWindowPos(static_cast<int>(m_placements.size()));
  for (const Placement& placement : m_placements) {
    const RECT& from = placement.geometry;
    const Rect to = StretchGeometry(Rect{from.left, from.top, from.right, from.bottom},
                                    Point{m_stretch.x, m_stretch.y}, change);
    if (moves != nullptr) {
      moves = DeferWindowPos(moves, placement.control, nullptr, to.left, to.top, to.right - to.left,
                             to.bottom - to.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  if (moves != nullptr) EndDeferWindowPos(moves);
  // Controls that moved leave their old place to be painted afresh.
  InvalidateRect(m_handle, nullptr, TRUE);
}

void DialogWindow::OnDpiChanged(UINT dpi, const RECT& suggested) {
  if (dpi == 0 || dpi == m_dpi) return;
  const UINT previous = m_dpi;
  m_dpi = dpi;
  const auto scaled = [dpi, previous](LONG value) {
    return static_cast<LONG>(MulDiv(value, static_cast<int>(dpi), static_cast<int>(previous)));
  };
  m_templateSize = SIZE{scaled(m_templateSize.cx), scaled(m_templateSize.cy)};
  m_stretch = POINT{scaled(m_stretch.x), scaled(m_stretch.y)};
  for (Placement& placement : m_placements) {
    RECT& place = placement.geometry;
    place = RECT{scaled(place.left), scaled(place.top), scaled(place.right), scaled(place.bottom)};
  }
  ScaleFonts(previous, dpi);
  for (const auto& [id, list] : m_lists) list->OnDpiChanged(previous, dpi);
  // The least size the user may give the window grows with the template it was taken from.
  if (m_minimumFrame.cx > 0)
    m_minimumFrame = SIZE{scaled(m_minimumFrame.cx), scaled(m_minimumFrame.cy)};
  // The system suggests the rectangle that keeps the window where the user moved it to.
  SetWindowPos(m_handle, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  // A dialog with a layout has stretched its controls as it took its size; one without moves
  // them here.
  if (m_layout == nullptr) Stretch();
}

void DialogWindow::ScaleFonts(UINT previous, UINT dpi) {
  LOGFONTW font{};
  const auto current = reinterpret_cast<HFONT>(SendMessageW(m_handle, WM_GETFONT, 0, 0));
  if (current != nullptr && GetObjectW(current, sizeof font, &font) == sizeof font) {
    // The template gives the font in points, which the dialog manager turned into pixels at
    // the resolution the window was made at.
    font.lfHeight = -MulDiv(m_source.fontPoints, static_cast<int>(dpi), 72);
    m_scaledFont.reset(CreateFontIndirectW(&font));
    for (HWND child : ChildrenOf(m_handle)) {
      SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(m_scaledFont.get()), TRUE);
    }
  }
  // The tips are windows of their own, owned by the dialog: they take the system's tip font
  // for the new resolution, and wrap at a width grown with it.
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
  m_scaledTipFont.reset(CreateFontIndirectW(&metrics.lfStatusFont));
  for (HWND tip : TipsOwnedBy(m_handle)) {
    SendMessageW(tip, WM_SETFONT, reinterpret_cast<WPARAM>(m_scaledTipFont.get()), FALSE);
    const auto width = static_cast<int>(SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0));
    if (width > 0) {
      const int grown = MulDiv(width, static_cast<int>(dpi), static_cast<int>(previous));
      SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, grown);
    }
  }
}

}  // namespace platform
