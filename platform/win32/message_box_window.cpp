#include "platform/win32/message_box_window.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/dialog.h"
#include "platform/win32/dialog_keyboard.h"
#include "platform/win32/thread_modal_scope.h"
#include "platform/win32/work_area.h"

namespace platform {

namespace {

// The buttons' control ids, in their order; the first is kFirstButtonId.
constexpr int kFirstButtonId = 100;
constexpr int kTextId = 90;
constexpr int kSignId = 91;

// Sizes in pixels at 96 dots per inch, as the system's own box has them, grown with the
// resolution of the box's screen.
constexpr int kMargin = 11;
constexpr int kButtonGap = 7;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonPadding = 16;  // beside a caption wider than the button
constexpr int kSignGap = 12;        // between the sign and the text
constexpr int kTextWidth = 400;     // the most before the text wraps

// Marks the windows that are a MessageBoxWindow's, and holds it.
constexpr wchar_t kBoxProperty[] = L"TarnelMessageBox";

constexpr DWORD kBoxStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// An empty dialog of the dialog class; the controls are made once the window stands, when
// the font they are measured in is known.
struct alignas(4) EmptyDialogTemplate {
  DLGTEMPLATE header{kBoxStyle, 0, 0, 0, 0, 0, 0};
  WORD menu = 0;
  WORD windowClass = 0;
  WORD title = 0;
};

// The desktop's message font at the resolution of the box's screen.
HFONT CreateMessageFont(UINT dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
  return CreateFontIndirectW(&metrics.lfMessageFont);
}

HWND CreateChild(HWND parent, const wchar_t* windowClass, const wchar_t* text, DWORD style, int id,
                 HFONT font) {
  HWND child = CreateWindowExW(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                               parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleW(nullptr), nullptr);
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

}  // namespace

MessageBoxWindow::MessageBoxWindow(std::wstring caption, std::wstring text, BoxSign sign,
                                   std::vector<BoxButton> buttons, int defaultResult,
                                   std::optional<int> escapeResult)
    : m_caption(std::move(caption)),
      m_text(std::move(text)),
      m_sign(sign),
      m_buttons(std::move(buttons)),
      m_defaultResult(defaultResult),
      m_escapeResult(escapeResult) {}

MessageBoxWindow::~MessageBoxWindow() {
  if (m_font != nullptr) DeleteObject(m_font);
}

int MessageBoxWindow::Run() {
  // A warning comes with the system's sound for one, as the system's box does.
  FilterModalLoopMessages();  // for Ctrl+C
  MessageBeep(m_sign == BoxSign::kWarning ? MB_ICONWARNING : MB_ICONQUESTION);
  static const EmptyDialogTemplate kTemplate;
  // The box ends with the number of the button chosen, counted from 1, which no failure of
  // the call (0 or -1) can be mistaken for.
  const HWND owner = GetActiveWindow();
  const ThreadModalScope modal(owner);
  const INT_PTR chosen = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &kTemplate.header,
                                                 owner, Procedure, reinterpret_cast<LPARAM>(this));
  if (chosen < 1 || chosen > static_cast<INT_PTR>(m_buttons.size())) return kIdCancel;
  return m_buttons[static_cast<size_t>(chosen - 1)].result;
}

INT_PTR CALLBACK MessageBoxWindow::Procedure(HWND handle, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(handle, DWLP_USER, lParam);
    SetPropW(handle, kBoxProperty, reinterpret_cast<HANDLE>(lParam));
    reinterpret_cast<MessageBoxWindow*>(lParam)->Build(handle);
    return FALSE;  // Build has put the focus on the default button
  }
  auto* box = reinterpret_cast<MessageBoxWindow*>(GetWindowLongPtrW(handle, DWLP_USER));
  return box != nullptr && box->HandleMessage(handle, message, wParam);
}

MessageBoxWindow* MessageBoxWindow::FromHandle(HWND handle) {
  return handle != nullptr ? static_cast<MessageBoxWindow*>(GetPropW(handle, kBoxProperty))
                           : nullptr;
}

bool MessageBoxWindow::TranslateKey(const MSG& message) const {
  const bool copy = message.message == WM_KEYDOWN && GetKeyState(VK_CONTROL) < 0 &&
                    GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_MENU) >= 0 &&
                    (message.wParam == 'C' || message.wParam == VK_INSERT);
  if (copy) CopyText(GetAncestor(message.hwnd, GA_ROOT));
  return copy;
}

void MessageBoxWindow::CopyText(HWND handle) const {
  // Lines end as the clipboard's text has them.
  std::wstring text;
  for (const wchar_t c : m_text) {
    if (c == L'\n') text += L'\r';
    text += c;
  }
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) return;
  std::memcpy(GlobalLock(memory), text.c_str(), bytes);
  GlobalUnlock(memory);
  if (OpenClipboard(handle)) {
    EmptyClipboard();
    // The clipboard owns the memory once it has taken it.
    if (SetClipboardData(CF_UNICODETEXT, memory) != nullptr) memory = nullptr;
    CloseClipboard();
  }
  if (memory != nullptr) GlobalFree(memory);
}

bool MessageBoxWindow::HandleMessage(HWND handle, UINT message, WPARAM wParam) {
  if (message == WM_DESTROY) RemovePropW(handle, kBoxProperty);
  std::optional<int> chosen;  // the index of the button chosen
  if (message == WM_COMMAND) {
    const int controlId = LOWORD(wParam);
    if (controlId >= kFirstButtonId &&
        controlId < kFirstButtonId + static_cast<int>(m_buttons.size())) {
      chosen = controlId - kFirstButtonId;
    }
  }
  // Escape comes as IDCANCEL, the close box as WM_CLOSE.
  const bool escape = (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) || message == WM_CLOSE;
  if (escape && m_escapeResult.has_value()) {
    for (size_t index = 0; index < m_buttons.size(); ++index) {
      if (m_buttons[index].result == *m_escapeResult) chosen = static_cast<int>(index);
    }
  }
  if (chosen.has_value()) ::EndDialog(handle, *chosen + 1);
  return message == WM_COMMAND || message == WM_CLOSE;
}

void MessageBoxWindow::Build(HWND handle) {
  const UINT dpi = GetDpiForWindow(handle);
  m_font = CreateMessageFont(dpi);
  const auto scaled = [dpi](int pixels) {
    return MulDiv(pixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
  };
  HDC dc = GetDC(handle);
  const HGDIOBJ previousFont = SelectObject(dc, m_font);
  // The text wraps as the static control below wraps it: at spaces, and inside a word too
  // long for a line, such as a path.
  constexpr UINT kTextFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS;
  RECT textRect{0, 0, scaled(kTextWidth), 0};
  DrawTextW(dc, m_text.c_str(), static_cast<int>(m_text.size()), &textRect,
            kTextFormat | DT_CALCRECT);
  std::vector<int> buttonWidths;
  for (const BoxButton& button : m_buttons) {
    SIZE extent{};
    GetTextExtentPoint32W(dc, button.caption.c_str(), static_cast<int>(button.caption.size()),
                          &extent);
    buttonWidths.push_back(
        std::max(scaled(kButtonWidth), static_cast<int>(extent.cx) + scaled(kButtonPadding)));
  }
  SelectObject(dc, previousFont);
  ReleaseDC(handle, dc);

  const int margin = scaled(kMargin);
  const int signSize = GetSystemMetricsForDpi(SM_CXICON, dpi);
  const int textLeft = margin + signSize + scaled(kSignGap);
  const int textWidth = static_cast<int>(textRect.right - textRect.left);
  const int textHeight = static_cast<int>(textRect.bottom - textRect.top);
  const int buttonHeight = scaled(kButtonHeight);
  int buttonsWidth = 0;
  for (const int width : buttonWidths) buttonsWidth += width + scaled(kButtonGap);
  buttonsWidth -= scaled(kButtonGap);
  const int clientWidth = std::max(textLeft + textWidth, buttonsWidth) + margin;
  const int buttonTop = margin + std::max(signSize, textHeight) + margin;
  const int clientHeight = buttonTop + buttonHeight + margin;

  HWND sign = CreateChild(handle, L"STATIC", nullptr, SS_ICON, kSignId, m_font);
  SendMessageW(sign, STM_SETICON,
               reinterpret_cast<WPARAM>(LoadIconW(
                   nullptr, reinterpret_cast<const wchar_t*>(
                                m_sign == BoxSign::kWarning ? IDI_WARNING : IDI_QUESTION))),
               0);
  SetWindowPos(sign, nullptr, margin, margin, signSize, signSize, SWP_NOZORDER);
  HWND text = CreateChild(handle, L"STATIC", m_text.c_str(), SS_LEFT | SS_EDITCONTROL | SS_NOPREFIX,
                          kTextId, m_font);
  // A short text stands level with the middle of the sign, a long one starts at its top.
  const int textTop = margin + std::max(0, (signSize - textHeight) / 2);
  SetWindowPos(text, nullptr, textLeft, textTop, textWidth, textHeight, SWP_NOZORDER);

  // The buttons stand in a row at the bottom right, in their order, which is also Tab's.
  int buttonLeft = clientWidth - margin - buttonsWidth;
  HWND defaultButton = nullptr;
  for (size_t index = 0; index < m_buttons.size(); ++index) {
    const bool isDefault = m_buttons[index].result == m_defaultResult;
    const int id = kFirstButtonId + static_cast<int>(index);
    HWND button = CreateChild(
        handle, L"BUTTON", m_buttons[index].caption.c_str(),
        WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | (index == 0 ? WS_GROUP : 0),
        id, m_font);
    SetWindowPos(button, nullptr, buttonLeft, buttonTop, buttonWidths[index], buttonHeight,
                 SWP_NOZORDER);
    buttonLeft += buttonWidths[index] + scaled(kButtonGap);
    if (isDefault) {
      SendMessageW(handle, DM_SETDEFID, static_cast<WPARAM>(id), 0);
      defaultButton = button;
    }
  }
  if (!m_escapeResult.has_value()) {
    EnableMenuItem(GetSystemMenu(handle, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  }

  SetWindowTextW(handle, m_caption.c_str());
  RECT frame{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&frame, kBoxStyle, FALSE, 0);
  const SIZE size{frame.right - frame.left, frame.bottom - frame.top};
  // Over the window it belongs to, or the middle of the screen when it belongs to none.
  HWND owner = GetWindow(handle, GW_OWNER);
  const RECT area = WorkAreaOf(owner);
  RECT over = area;
  if (owner != nullptr && IsWindowVisible(owner)) ::GetWindowRect(owner, &over);
  const POINT corner = CentredWithin(size, over, area);
  SetWindowPos(handle, nullptr, corner.x, corner.y, size.cx, size.cy, SWP_NOZORDER);
  SetFocus(defaultButton != nullptr ? defaultButton : ::GetDlgItem(handle, kFirstButtonId));
}

}  // namespace platform
