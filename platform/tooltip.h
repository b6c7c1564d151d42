#pragma once

#include "platform/control_hook.h"

namespace platform {

// A tip window: a short text that shows beside the pointer when it rests over the tip's
// tool, a control, and goes when the pointer leaves it or clicks. The tip learns what the
// pointer does from the events its tool relays to it.
class Tooltip;

// What the tip shows and where: while the pointer rests inside `area` of the tool (in the
// tool's pixels), the tip shows `text`, of which it keeps its own copy.
struct ToolInfo {
  Rect area;
  const char* text;  // NUL-terminated UTF-8
};

// A hidden tip owned by `owner`, which destroys it if it goes first; null when there is no
// owner to give it to.
Tooltip* CreateTooltip(ControlWindow owner);
// Makes `tool` the tip's one tool, in place of any before it.
void AddTool(Tooltip* tooltip, const ToolInfo& tool);
// Tips wider than `pixels` wrap onto more lines.
void SetMaxTipWidth(Tooltip* tooltip, int pixels);
// Lets the tip see an event of its tool: pointer moves, leaves and clicks.
void RelayEvent(Tooltip* tooltip, const ControlEvent& event);
void DestroyTooltip(Tooltip* tooltip);

}  // namespace platform
