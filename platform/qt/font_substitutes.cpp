#include "platform/qt/font_substitutes.h"

#include <cstring>

#include "platform/qt/text_conversion.h"

namespace platform {

namespace {
struct FontSubstitute {
  const char* family;      // UTF-8, as a template names it
  const char* substitute;  // a font the set-up installs
};

// SimSun ("宋体" is its Chinese name) ships with Chinese Windows only.
constexpr FontSubstitute kSubstitutes[] = {
    {"宋体", "WenQuanYi Micro Hei"},
    {"SimSun", "WenQuanYi Micro Hei"},
};
}  // namespace

QStringList FontFamiliesFor(const char* family) {
  QStringList families{TextFromBytes(family)};
  for (const FontSubstitute& entry : kSubstitutes) {
    if (std::strcmp(entry.family, family) == 0) families.append(TextFromBytes(entry.substitute));
  }
  return families;
}

}  // namespace platform
