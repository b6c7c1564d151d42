/*
 * Finds icons in the application's resources and turns their PNG pictures into system icons of the
 * size asked for, making each image and size once and reusing the handle.
 */
#include "platform/icon.h"

#include <cstdlib>
#include <map>
#include <utility>

#include "platform/application.h"
#include "platform/win32/native_icon.h"

namespace platform {

Icon Icon::Load(int resourceId) {
  return Icon(FindIcon(Application::Current().Resources(), resourceId));
}

HICON NativeIcon(const Icon& icon, int pixels) {
  if (icon.IsEmpty() || icon.Resource()->images.empty()) return nullptr;
  const IconImage* nearest = &icon.Resource()->images.front();
  for (const IconImage& image : icon.Resource()->images) {
    // On a tie the earlier image stays: for 24 pixels, 16 and 32 are equally near.
    if (std::abs(image.size - pixels) < std::abs(nearest->size - pixels)) nearest = &image;
  }
  static std::map<std::pair<const IconImage*, int>, HICON> made;
  // The key holds the image's address, so images must not move. The handle stays in the map, so
  // callers must not destroy it; a failed creation is tried again next time.
  HICON& native = made[{nearest, pixels}];
  if (native == nullptr) {
    // The system reads a PNG as an icon resource's picture, as .ico files hold them.
    constexpr DWORD kIconFormatVersion = 0x00030000;
    native = CreateIconFromResourceEx(const_cast<BYTE*>(nearest->png.data()),
                                      static_cast<DWORD>(nearest->png.size()), TRUE,
                                      kIconFormatVersion, pixels, pixels, LR_DEFAULTCOLOR);
  }
  return native;
}

}  // namespace platform
