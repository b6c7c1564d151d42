#pragma once

#include "platform/font.h"
#include "platform/win32/windows_api.h"

namespace platform {

struct FontData {
  HFONT handle;
};

// `font` as the interface hands fonts out. The font stays its owner's, the window or the
// device context it came from, which keeps it for as long as the font is used.
Font MakeFont(HFONT font);

inline HFONT FontHandle(const Font& font) {
  return font.Data().handle;
}

// The font `window` shows its text in: for a dialog and its controls, the template's.
Font FontOfWindow(HWND window);

}  // namespace platform
