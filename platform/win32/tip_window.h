#pragma once

#include <string>

#include "platform/geometry.h"
#include "platform/win32/windows_api.h"

// The tip control as both the tips of the dialogs' code and the list's tips for cut text use
// it: one tool, an area of the owner's client area, whose text the control keeps.
namespace platform {

// A hidden tip that `owner` destroys when it goes; it shows for its one tool only.
HWND CreateTipWindow(HWND owner);
// Makes the tip's one tool the owner's `area` with `text`, in place of any before it. An
// empty text shows no tip.
void SetTipTool(HWND tip, const Rect& area, const std::wstring& text);
// The tool's text as the tip holds it.
std::wstring TipText(HWND tip);
// Lets the tip see a mouse message of its owner at `point`, in the owner's client pixels.
void RelayMouseMessage(HWND tip, UINT message, Point point);

}  // namespace platform
