/*
 * Measures a font once, then scales dialog units by its two base sizes in integer arithmetic,
 * rounding to the nearest pixel.
 */
#include "platform/dialog_units.h"

#include <QFontMetrics>
#include <QString>

#include "platform/font_substitutes.h"

namespace platform {

namespace {
constexpr int kPixelsPerInch = 96;
constexpr int kPointsPerInch = 72;

// a * b / c rounded to the nearest integer, for non-negative values.
int MultiplyDivide(int a, int b, int c) {
  return (a * b + c / 2) / c;
}
}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int lettersWidth = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Dividing by 26 leaves twice the average width, so adding 1 and halving rounds it: 390 pixels
  // give 15, then 8.
  m_baseWidth = (lettersWidth / 26 + 1) / 2;
  m_baseHeight = metrics.ascent() + metrics.descent();
}

int DialogUnits::ToPixelsX(int units) const {
  return MultiplyDivide(units, m_baseWidth, 4);
}

int DialogUnits::ToPixelsY(int units) const {
  return MultiplyDivide(units, m_baseHeight, 8);
}

QRect DialogUnits::ToPixels(int x, int y, int width, int height) const {
  return QRect(ToPixelsX(x), ToPixelsY(y), ToPixelsX(width), ToPixelsY(height));
}

QFont TemplateFont(const char* family, int points) {
  QFont font;
  font.setFamilies(FontFamiliesFor(family));
  // A size in pixels does not follow the screen's resolution as one in points would: 9 points give
  // 12 pixels.
  font.setPixelSize(MultiplyDivide(points, kPixelsPerInch, kPointsPerInch));
  return font;
}

}  // namespace platform
