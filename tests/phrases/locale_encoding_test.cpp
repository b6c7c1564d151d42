#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "phrases/text_encoding.h"
#include "scoped_locale.h"

namespace {

constexpr auto kGb = TextEncoding::kGb18030;
constexpr auto kBig5 = TextEncoding::kBig5;

TEST(LocaleEncoding, ComesFromTheLocaleOrItsName) {
  const struct {
    const char* locale;
    std::optional<TextEncoding> encoding;
  } cases[] = {
      {"C.UTF-8", std::nullopt},
      {"C", std::nullopt},
      // Locales that need not be installed: their names still say the encoding, or none.
      {"zh_TW.Big5", kBig5},
      {"zh_CN.GBK@stroke", kGb},
      {"zh_TW.UTF-8", kBig5},
      {"xx_YY", std::nullopt},
  };
  for (const auto& c : cases) {
    ScopedLocale locale(c.locale);
    EXPECT_EQ(LocaleEncoding(), c.encoding) << c.locale;
  }
}

}  // namespace
