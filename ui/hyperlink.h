#pragma once

#include <cstdint>

#include "platform/control_hook.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/paint_context.h"
#include "platform/tooltip.h"

// Hyperlink labels: static texts of a dialog that show a hand cursor and a tip, turn orange
// and underlined while the pointer is over them and purple once clicked, and open their
// target with the desktop's default program when clicked.

inline constexpr int kLinkTextSize = 260;

// One static text for AttachLinks to turn into a label. An empty text, url or tip stands for
// the control's own text.
struct LinkDescriptor {
  int32_t ctrlId;
  char text[kLinkTextSize];  // shown
  char url[kLinkTextSize];   // opened on a click
  char tip[kLinkTextSize];   // shown in the tip window
};

// What a label keeps, as the control's user data: allocated zero-filled by AttachLinks,
// freed by LinkWndProc when the label's window goes.
struct LinkState {
  platform::WindowProc oldWndProc;  // the control's procedure before it became a label
  char text[kLinkTextSize];
  char url[kLinkTextSize];
  platform::Tooltip* tooltip;  // null when the label has no tip window
  int32_t hover;               // 1 while the pointer is over the label
  int32_t visited;             // 1 once the label has been clicked; never goes back
};

// Shared by every label.
extern const platform::Color g_linkColor;         // the text, until hovered or clicked
extern const platform::Color g_linkHoverColor;    // text and underline while hovered
extern const platform::Color g_linkVisitedColor;  // the text after a click, when not hovered
extern const int32_t g_linkUnderline;             // 1: underline the label while hovered
extern platform::Cursor g_linkCursor;             // the hand; empty until first loaded

// Turns each described control of `dialog` into a label; a descriptor whose control is
// missing is skipped.
void AttachLinks(platform::Dialog& dialog, const LinkDescriptor* descriptors, int count);
// The label's tip window showing `tip`, or null when it cannot be made.
platform::Tooltip* CreateLinkTooltip(platform::ControlWindow label, const char* tip);
// The window procedure of every label.
bool LinkWndProc(platform::ControlWindow label, const platform::ControlEvent& event);
