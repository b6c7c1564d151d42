/*
 * Turns static texts into clickable labels by replacing their window procedure. AttachLinks gives
 * each control a LinkState as user data, with the old procedure in it; from then on LinkWndProc
 * takes the label's events, changes the state and invalidates the label, and the next paint picks
 * the look from the state. Painting, erasing and the cursor are answered here, while other events
 * go on to the old procedure. The state lives until kDestroy.
 */
#include "ui/hyperlink.h"

#include <cstdlib>
#include <cstring>

#include "platform/desktop.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "res/resource_ids.h"

using platform::ControlEvent;
using platform::ControlEventKind;
using platform::ControlWindow;

const platform::Color g_linkColor{0, 0, 204};
const platform::Color g_linkHoverColor{255, 153, 0};
const platform::Color g_linkVisitedColor{102, 0, 102};
const int32_t g_linkUnderline = 1;
platform::Cursor g_linkCursor;

namespace {

// A static text hears no "pointer left" of its own; this timer looks for it instead.
constexpr int kHoverTimerId = 100;
constexpr int kHoverTimerPeriod = 100;  // milliseconds
constexpr int kMaxTipWidth = 500;       // pixels

// `preferred` when it is not empty, `fallback` otherwise, into `target` of kLinkTextSize.
void CopyOrFallback(char* target, const char* preferred, const char* fallback) {
  const char* source = preferred[0] != '\0' ? preferred : fallback;
  // A source of 300 bytes is cut to 259, so the NUL lands at index 259, the last one.
  const size_t length = strnlen(source, kLinkTextSize - 1);
  std::memcpy(target, source, length);
  target[length] = '\0';
}

void EraseLink(ControlWindow label, platform::PaintContext& paint) {
  paint.FillRect(label.ClientRect(), label.Parent().StaticTextBackground());
}

void PaintLink(ControlWindow label, const LinkState& state, platform::PaintContext& paint) {
  const platform::Font previousFont = paint.SelectFont(label.Parent().GetFont());
  if (state.hover) {
    paint.SetTextColor(g_linkHoverColor);
  } else if (state.visited) {
    paint.SetTextColor(g_linkVisitedColor);
  } else {
    paint.SetTextColor(g_linkColor);
  }
  const int length = static_cast<int>(std::strlen(state.text));
  paint.TextOut({0, 0}, state.text, length);
  if (state.hover && g_linkUnderline) {
    const platform::Size extent = paint.GetTextExtent(state.text, length);
    // Rows count from 0: text 16 pixels high is underlined on row 15, its last.
    paint.DrawLine({0, extent.height - 1}, {extent.width, extent.height - 1},
                   platform::Pen{g_linkHoverColor, 1});
  }
  paint.SelectFont(previousFont);
}

}  // namespace

void AttachLinks(platform::Dialog& dialog, const LinkDescriptor* descriptors, int count) {
  g_linkCursor = platform::Cursor::Load(platform::SystemCursor::kHand);
  if (count <= 0) return;
  for (int i = 0; i < count; ++i) {
    const LinkDescriptor& descriptor = descriptors[i];
    ControlWindow label = platform::GetDlgItem(dialog, descriptor.ctrlId);
    if (label.IsNull()) continue;
    auto* state = static_cast<LinkState*>(std::calloc(1, sizeof(LinkState)));
    // Without its state the control cannot be a label; it stays a plain static text.
    if (state == nullptr) continue;
    char windowText[kLinkTextSize];
    label.GetText(windowText, kLinkTextSize);
    CopyOrFallback(state->text, descriptor.text, windowText);
    CopyOrFallback(state->url, descriptor.url, windowText);
    state->tooltip =
        CreateLinkTooltip(label, descriptor.tip[0] != '\0' ? descriptor.tip : windowText);
    // A control may be attached only once: a second time this would store LinkWndProc itself,
    // which would then call itself without end.
    state->oldWndProc = label.GetWindowProc();
    // LinkWndProc reads the state without a null check, so the user data must be set before the
    // procedure is switched.
    label.SetUserData(state);
    label.AddStyle(platform::kStyleNotify);
    label.SetWindowProc(&LinkWndProc);
  }
}

platform::Tooltip* CreateLinkTooltip(ControlWindow label, const char* tip) {
  platform::Tooltip* tooltip = platform::CreateTooltip(label);
  if (tooltip == nullptr) return nullptr;
  platform::AddTool(tooltip, platform::ToolInfo{label.ClientRect(), tip});
  platform::SetMaxTipWidth(tooltip, kMaxTipWidth);
  return tooltip;
}

bool LinkWndProc(ControlWindow label, const ControlEvent& event) {
  auto* state = static_cast<LinkState*>(label.GetUserData());
  // Copied out first, because kDestroy frees the state and the call at the end still needs the
  // procedure.
  const platform::WindowProc oldWndProc = state->oldWndProc;
  if (state->tooltip != nullptr) platform::RelayEvent(state->tooltip, event);

  switch (event.kind) {
    case ControlEventKind::kPaint:
      PaintLink(label, *state, *event.paint);
      return true;
    case ControlEventKind::kEraseBackground:
      EraseLink(label, *event.paint);
      return true;
    case ControlEventKind::kSetCursor:
      if (g_linkCursor.IsEmpty()) {
        g_linkCursor = platform::Cursor::Load(platform::SystemCursor::kHand);
      }
      label.SetCursor(g_linkCursor);
      return true;
    case ControlEventKind::kMouseMove:
      // Only the move that begins a hover repaints and starts the timer; later ones find hover
      // already 1.
      if (!state->hover) {
        state->hover = 1;
        label.Invalidate();
        label.SetTimer(kHoverTimerId, kHoverTimerPeriod);
      }
      break;
    case ControlEventKind::kTimer:
      // Checked about every 100 ms, so the hover look can outlast the pointer by that long. Once
      // the pointer is outside, the timer is stopped and the kMouseLeave case clears hover.
      if (!platform::Contains(label.WindowRect(), platform::CursorPosition())) {
        label.KillTimer(kHoverTimerId);
        label.SendEvent(ControlEvent{ControlEventKind::kMouseLeave});
      }
      break;
    case ControlEventKind::kMouseLeave:
      state->hover = 0;
      label.Invalidate();
      break;
    case ControlEventKind::kLeftButtonDown:
      state->visited = 1;
      label.SetFocus();
      label.Invalidate();
      // Whether the desktop could open it or not, the label has been visited. When it could
      // not, the user is told and can still copy the address from the message.
      if (!platform::OpenUrl(state->url)) {
        platform::ShowMessageBox(kIdsLinkNotOpened, platform::MessageBoxStyle::kOk, {state->url});
      }
      break;
    case ControlEventKind::kDestroy:
      // The tip window goes first, while the state still holds its pointer; after the free, only
      // the local oldWndProc may be used.
      if (state->tooltip != nullptr) platform::DestroyTooltip(state->tooltip);
      std::free(state);
      label.SetUserData(nullptr);
      label.SetWindowProc(oldWndProc);
      break;
  }
  return platform::CallWindowProc(oldWndProc, label, event);
}
