#pragma once

#include <QFont>
#include <QRect>

namespace platform {

// Converts dialog units to pixels for one font: a horizontal unit is a quarter of the font's
// average character width, a vertical unit an eighth of its height. The average width is
// that of the 52 letters A-Z and a-z, rounded to whole pixels; the height is ascent plus
// descent.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);

  int BaseWidth() const { return m_baseWidth; }
  int BaseHeight() const { return m_baseHeight; }

  int ToPixelsX(int units) const;
  int ToPixelsY(int units) const;
  QRect ToPixels(int x, int y, int width, int height) const;

 private:
  int m_baseWidth;
  int m_baseHeight;
};

// The template's font at a fixed 96 pixels per inch, so that a dialog has the same layout
// on every screen.
QFont TemplateFont(const char* family, int points);

}  // namespace platform
