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

// How many times the toolkit's own default size the desktop's font is: 1 on a desktop that
// sets no font size of its own. A dialog's font, and with it the dialog units, grow by it, as
// do the pixel sizes that a dialog's code gives its controls, so that a larger desktop font
// makes the whole layout larger rather than cutting its texts.
double DesktopFontScale();

// The template's font at a fixed 96 pixels per inch, so that a dialog has the same layout on
// every screen, made `scale` times its size.
QFont TemplateFont(const char* family, int points, double scale);

// `pixels` made `scale` times as many, rounded to whole pixels.
int ScalePixels(int pixels, double scale);

}  // namespace platform
