/*
 * Finds icons by resource id in the application's resources and decodes their PNG images into Qt's
 * types. An empty icon gives a null QIcon or QPixmap.
 */
#include "platform/icon.h"

#include <cstdlib>

#include "platform/application.h"
#include "platform/qt/qt_icon.h"

namespace platform {

namespace {
QPixmap Decode(const IconImage& image) {
  QPixmap pixmap;
  pixmap.loadFromData(image.png.data(), static_cast<uint>(image.png.size()), "PNG");
  return pixmap;
}
}  // namespace

Icon Icon::Load(int resourceId) {
  return Icon(FindIcon(Application::Current().Resources(), resourceId));
}

QIcon ToQIcon(const Icon& icon) {
  QIcon result;
  if (icon.IsEmpty()) return result;
  for (const IconImage& image : icon.Resource()->images) result.addPixmap(Decode(image));
  return result;
}

QPixmap IconPixmap(const Icon& icon, int size) {
  if (icon.IsEmpty() || icon.Resource()->images.empty()) return QPixmap();
  const IconImage* best = &icon.Resource()->images.front();
  for (const IconImage& image : icon.Resource()->images) {
    // The strict comparison lets the earlier image win a tie: for size 32 with images of 16 and
    // 48, the 16 stays.
    if (std::abs(image.size - size) < std::abs(best->size - size)) best = &image;
  }
  return Decode(*best);
}

}  // namespace platform
