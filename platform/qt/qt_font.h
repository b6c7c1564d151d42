#pragma once

#include <QFont>

#include "platform/font.h"

namespace platform {

struct FontData {
  QFont font;
};

// `font` as the interface hands fonts out.
Font MakeFont(const QFont& font);

inline const QFont& QtFont(const Font& font) {
  return font.Data().font;
}

}  // namespace platform
