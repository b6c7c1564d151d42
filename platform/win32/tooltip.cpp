#include "platform/tooltip.h"

#include <string>

#include "phrases/windows/wide_text.h"
#include "platform/win32/native_window.h"
#include "platform/win32/tip_window.h"

// A Tooltip is the tip control's window itself: the control keeps its own copy of the text and
// the owner's end destroys it, so there is nothing besides the window to keep or free.
namespace platform {

namespace {

HWND TipHandle(Tooltip* tooltip) {
  return reinterpret_cast<HWND>(tooltip);
}

}  // namespace

Tooltip* CreateTooltip(ControlWindow owner) {
  if (owner.IsNull()) return nullptr;
  return reinterpret_cast<Tooltip*>(CreateTipWindow(WindowHandle(owner)));
}

void AddTool(Tooltip* tooltip, const ToolInfo& tool) {
  SetTipTool(TipHandle(tooltip), tool.area, WideFromUtf8(tool.text));
}

void SetMaxTipWidth(Tooltip* tooltip, int pixels) {
  SendMessageW(TipHandle(tooltip), TTM_SETMAXTIPWIDTH, 0, pixels);
}

void RelayEvent(Tooltip* tooltip, const ControlEvent& event) {
  const HWND tip = TipHandle(tooltip);
  switch (event.kind) {
    case ControlEventKind::kMouseMove:
      RelayMouseMessage(tip, WM_MOUSEMOVE, event.point);
      return;
    case ControlEventKind::kLeftButtonDown:
      RelayMouseMessage(tip, WM_LBUTTONDOWN, event.point);
      return;
    case ControlEventKind::kMouseLeave:
      // The control shows the tip again once the pointer has come back into the tool.
      SendMessageW(tip, TTM_POP, 0, 0);
      return;
    default:
      return;
  }
}

void DestroyTooltip(Tooltip* tooltip) {
  // The owner may have gone first and taken the tip with it.
  if (IsWindow(TipHandle(tooltip))) DestroyWindow(TipHandle(tooltip));
}

}  // namespace platform
