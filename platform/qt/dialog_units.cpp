#include "platform/qt/dialog_units.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QString>
#include <cmath>

#include "platform/qt/font_substitutes.h"

namespace platform {

namespace {
constexpr int kPixelsPerInch = 96;
constexpr int kPointsPerInch = 72;
// The size of the font that the toolkit gives when the desktop sets none, at which the
// templates' layouts keep their own size.
constexpr double kToolkitDefaultPoints = 9;

// a * b / c rounded to the nearest integer, for non-negative values.
int MultiplyDivide(int a, int b, int c) {
  return (a * b + c / 2) / c;
}
}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int lettersWidth = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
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

double DesktopFontScale() {
  const QFont desktop = QGuiApplication::font();
  const double points = desktop.pointSizeF() > 0 ? desktop.pointSizeF()
                                                 : static_cast<double>(desktop.pixelSize()) *
                                                       kPointsPerInch / kPixelsPerInch;
  return points > 0 ? points / kToolkitDefaultPoints : 1;
}

QFont TemplateFont(const char* family, int points, double scale) {
  QFont font;
  font.setFamilies(FontFamiliesFor(family));
  font.setPixelSize(static_cast<int>(
      std::lround(static_cast<double>(points) * kPixelsPerInch / kPointsPerInch * scale)));
  return font;
}

int ScalePixels(int pixels, double scale) {
  return static_cast<int>(std::lround(pixels * scale));
}

}  // namespace platform
