/*
 * Reads the system's current colours afresh at each call, keeping none, and judges from them
 * whether the desktop has a default-like light scheme.
 */
#include "platform/system_colors.h"

#include <algorithm>

#include "platform/win32/windows_api.h"

namespace platform {

namespace {

Color FromColorRef(COLORREF color) {
  return Color{GetRValue(color), GetGValue(color), GetBValue(color)};
}

bool IsLight(COLORREF color) {
  // Lightness as HSL has it: the mean of the strongest and the weakest channel.
  const int strongest = std::max({GetRValue(color), GetGValue(color), GetBValue(color)});
  const int weakest = std::min({GetRValue(color), GetGValue(color), GetBValue(color)});
  // The sum is twice the mean, hence 255 and not half of it: pure blue gives 255 + 0, which is not
  // light.
  return strongest + weakest > 255;
}

bool HighContrastIsOn() {
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof contrast;
  // A failed query counts as high contrast being off.
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
         (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

}  // namespace

Color GetSystemColor(SystemColor color) {
  // In the order of SystemColor.
  constexpr int kIndexes[] = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT};
  return FromColorRef(GetSysColor(kIndexes[static_cast<int>(color)]));
}

bool HasDefaultLightColors() {
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  // Dark text on a light window is not enough: the button face must differ from the window colour
  // too.
  return !HighContrastIsOn() && IsLight(window) && !IsLight(GetSysColor(COLOR_WINDOWTEXT)) &&
         GetSysColor(COLOR_BTNFACE) != window;
}

}  // namespace platform
