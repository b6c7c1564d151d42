#include "platform/win32/tip_window.h"

namespace platform {

namespace {

// The only tool of a tip, known to the control by its window and this number.
constexpr UINT_PTR kToolId = 1;
// A popup's owner is always a top-level window, so the tool's own window, which may be a
// control of a dialog, is kept beside the tip under this name.
constexpr wchar_t kToolWindowProperty[] = L"TarnelTipToolWindow";

HWND ToolWindowOf(HWND tip) {
  return static_cast<HWND>(GetPropW(tip, kToolWindowProperty));
}

TTTOOLINFOW ToolOf(HWND tip) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = ToolWindowOf(tip);
  tool.uId = kToolId;
  return tool;
}

}  // namespace

HWND CreateTipWindow(HWND owner) {
  // Handed a control, the window manager makes the control's dialog the popup's owner, which
  // then destroys the tip with itself.
  const HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                   WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
  if (tip == nullptr) return nullptr;
  SetPropW(tip, kToolWindowProperty, owner);
  TTTOOLINFOW tool = ToolOf(tip);
  tool.lpszText = const_cast<wchar_t*>(L"");
  SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  return tip;
}

void SetTipTool(HWND tip, const Rect& area, const std::wstring& text) {
  TTTOOLINFOW tool = ToolOf(tip);
  tool.rect = RECT{area.left, area.top, area.right, area.bottom};
  SendMessageW(tip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
  tool.lpszText = const_cast<wchar_t*>(text.c_str());
  SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

std::wstring TipText(HWND tip) {
  // The control copies at most this many units, its own limit for a tip's text.
  std::wstring text(1024, L'\0');
  TTTOOLINFOW tool = ToolOf(tip);
  tool.lpszText = text.data();
  SendMessageW(tip, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
  text.resize(wcslen(text.c_str()));
  return text;
}

void RelayMouseMessage(HWND tip, UINT message, Point point) {
  MSG relayed{};
  relayed.hwnd = ToolWindowOf(tip);
  relayed.message = message;
  relayed.lParam = MAKELPARAM(point.x, point.y);
  relayed.time = GetMessageTime();
  GetCursorPos(&relayed.pt);
  SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

}  // namespace platform
