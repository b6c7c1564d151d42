/*
 * Wraps a copy of a QFont in shared, read-only FontData.
 */
#include "platform/qt/qt_font.h"

namespace platform {

Font MakeFont(const QFont& font) {
  return Font(std::make_shared<const FontData>(FontData{font}));
}

}  // namespace platform
