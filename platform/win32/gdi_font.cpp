#include "platform/win32/gdi_font.h"

#include <memory>

namespace platform {

Font MakeFont(HFONT font) {
  return Font(std::make_shared<const FontData>(FontData{font}));
}

Font FontOfWindow(HWND window) {
  auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  // A window that was never given a font shows its text in the system's.
  return MakeFont(font != nullptr ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
}

}  // namespace platform
