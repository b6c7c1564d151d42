#include "platform/system_colors.h"

#include <QApplication>
#include <QPalette>

namespace platform {

namespace {

// What the desktop gives item views, which may differ from what it gives other controls.
QPalette ListPalette() {
  return QApplication::palette("QAbstractItemView");
}

bool IsLight(const QColor& color) {
  return color.lightnessF() > 0.5;
}

}  // namespace

Color GetSystemColor(SystemColor color) {
  // In the order of SystemColor.
  constexpr QPalette::ColorRole kRoles[] = {QPalette::Base, QPalette::Text, QPalette::Highlight,
                                            QPalette::HighlightedText};
  const QColor shown = ListPalette().color(QPalette::Active, kRoles[static_cast<int>(color)]);
  return Color{static_cast<uint8_t>(shown.red()), static_cast<uint8_t>(shown.green()),
               static_cast<uint8_t>(shown.blue())};
}

bool HasDefaultLightColors() {
  const QPalette palette = ListPalette();
  const QColor base = palette.color(QPalette::Active, QPalette::Base);
  return IsLight(base) && !IsLight(palette.color(QPalette::Active, QPalette::Text)) &&
         palette.color(QPalette::Active, QPalette::Window) != base;
}

}  // namespace platform
