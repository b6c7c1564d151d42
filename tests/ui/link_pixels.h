#pragma once

#include <QColor>
#include <QImage>

// What a grabbed hyperlink label shows, told apart by its three exact colours.
inline const QColor kLinkBlue(0, 0, 204);
inline const QColor kLinkOrange(255, 153, 0);
inline const QColor kLinkPurple(102, 0, 102);

inline int CountPixels(const QImage& image, const QColor& color) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == color;
  }
  return count;
}

// Whether pixels [0, width) of row y all have `color`, as an underline does.
inline bool RowIsLine(const QImage& image, int y, int width, const QColor& color) {
  for (int x = 0; x < width; ++x) {
    if (image.pixelColor(x, y) != color) return false;
  }
  return width > 0;
}
