#include "platform/text_conversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

namespace {

struct CopyCase {
  const char* name;
  const char* text;  // UTF-8
  int size;
  const char* expected;
};

void PrintTo(const CopyCase& c, std::ostream* out) {
  *out << c.name;
}

class CopyTextToBytesTest : public testing::TestWithParam<CopyCase> {};

TEST_P(CopyTextToBytesTest, KeepsWholeCharactersWithinTheBuffer) {
  const CopyCase& c = GetParam();
  char buffer[64];
  std::memset(buffer, 'x', sizeof buffer);
  const int copied = platform::CopyTextToBytes(platform::TextFromBytes(c.text), buffer, c.size);
  EXPECT_STREQ(buffer, c.expected);
  EXPECT_EQ(copied, static_cast<int>(std::strlen(c.expected)));
  EXPECT_EQ(buffer[c.size], 'x') << "wrote past the buffer";
}

// "ab" then U+4E2D (3 bytes), U+00E9 (2 bytes), U+1F600 (4 bytes).
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyTextToBytesTest,
    testing::Values(CopyCase{"FitsWhole", "abc", 4, "abc"},
                    CopyCase{"CutsAsciiAtTheLimit", "abcdef", 4, "abc"},
                    CopyCase{"ThreeByteCharacterThatFits", "ab\xE4\xB8\xAD", 6, "ab\xE4\xB8\xAD"},
                    CopyCase{"ThreeByteCharacterOneByteShort", "ab\xE4\xB8\xAD", 5, "ab"},
                    CopyCase{"ThreeByteCharacterTwoBytesShort", "ab\xE4\xB8\xAD", 4, "ab"},
                    CopyCase{"TwoByteCharacterCut", "a\xC3\xA9z", 3, "a"},
                    CopyCase{"FourByteCharacterCut", "\xF0\x9F\x98\x80!", 4, ""},
                    CopyCase{"SizeOneGivesEmptyText", "abc", 1, ""}),
    [](const testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

TEST(TextFromBytesTest, TakesTheGivenLengthOrUpToTheNul) {
  EXPECT_EQ(platform::TextFromBytes("abcdef", 3), QStringLiteral("abc"));
  EXPECT_EQ(platform::TextFromBytes("ab\xE4\xB8\xAD"), QString::fromUtf8("ab\xE4\xB8\xAD"));
}

}  // namespace
