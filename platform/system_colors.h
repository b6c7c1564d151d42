#pragma once

#include "platform/paint_context.h"

namespace platform {

// The colours the desktop's scheme gives a list's rows.
enum class SystemColor {
  kWindow,         // the background of a row
  kWindowText,     // its text
  kHighlight,      // the background of the selected row
  kHighlightText,  // its text
};

Color GetSystemColor(SystemColor color);

// Whether the desktop shows an ordinary light scheme: light rows with dark text, on dialogs of
// another shade. A dark scheme has dark rows; a high-contrast one paints the dialog and its
// rows alike, in the extremes. Colours chosen for the ordinary light scheme suit only it:
// under the others they stand out from every other window or lose their contrast.
bool HasDefaultLightColors();

}  // namespace platform
