#include "phrases/character_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

constexpr auto kUtf8 = TextEncoding::kUtf8;
constexpr auto kGb = TextEncoding::kGb18030;
constexpr auto kBig5 = TextEncoding::kBig5;

struct CharacterCase {
  const char* name;
  TextEncoding encoding;
  std::string bytes;
  char32_t code;  // 0: the bytes begin no character
};

class Characters : public testing::TestWithParam<CharacterCase> {};

TEST_P(Characters, DecodeAndEncodeBothWays) {
  const CharacterCase& c = GetParam();
  char32_t code = 0;
  const size_t length = DecodeCharacter(c.encoding, c.bytes, &code);
  if (c.code == 0) {
    EXPECT_EQ(length, 0u);
    return;
  }
  EXPECT_EQ(length, c.bytes.size());
  EXPECT_EQ(code, c.code);
  std::string encoded;
  ASSERT_TRUE(EncodeCharacter(c.encoding, c.code, &encoded));
  EXPECT_EQ(encoded, c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Characters,
    testing::Values(CharacterCase{"Ascii", kGb, "a", U'a'},
                    CharacterCase{"GbkTwoBytes", kGb, "\xD6\xD0", U'\u4E2D'},
                    CharacterCase{"GbFirstFourByte", kGb, "\x81\x30\x81\x30", U'\u0080'},
                    CharacterCase{"GbLastBasicFourByte", kGb, "\x84\x31\xA4\x39", U'\uFFFF'},
                    CharacterCase{"GbFirstSupplementary", kGb, "\x90\x30\x81\x30", U'\U00010000'},
                    CharacterCase{"GbLastSupplementary", kGb, "\xE3\x32\x9A\x35", U'\U0010FFFF'},
                    // A character past U+FFFF that has a two-byte form is written in it.
                    CharacterCase{"GbTwoBytePastTheBasicPlane", kGb, "\xFE\x51", U'\U00020087'},
                    CharacterCase{"GbPastTheLastCode", kGb, "\xE3\x32\x9A\x36", 0},
                    CharacterCase{"GbBetweenTheFourByteRanges", kGb, "\x84\x31\xA5\x30", 0},
                    CharacterCase{"GbCutFourByte", kGb, "\x81\x30\x81", 0},
                    CharacterCase{"GbLoneLead", kGb, "\xD6", 0},
                    CharacterCase{"GbStray80", kGb, "\x80", 0},
                    CharacterCase{"GbStrayFF", kGb, "\xFF", 0},
                    CharacterCase{"Big5TwoBytes", kBig5, "\xA4\x40", U'\u4E00'},
                    CharacterCase{"Big5NoDigitForm", kBig5, "\x81\x30\x81\x30", 0},
                    CharacterCase{"Big5LoneLead", kBig5, "\xA4", 0},
                    CharacterCase{"Utf8ThreeBytes", kUtf8, "\xE4\xB8\xAD", U'\u4E2D'},
                    CharacterCase{"Utf8FourBytes", kUtf8, "\xF0\x9F\x98\x80", U'\U0001F600'},
                    CharacterCase{"Utf8Overlong", kUtf8, "\xC0\xAF", 0},
                    CharacterCase{"Utf8Surrogate", kUtf8, "\xED\xA0\x80", 0}),
    [](const testing::TestParamInfo<CharacterCase>& info) { return info.param.name; });

// Every character of the basic plane but a few of the private-use area (those that later
// editions of GB18030 moved to characters of their own) has a GB18030 form, and the form decodes
// back to the character: a wrong index into the tables shows here.
TEST(CharacterCodec, BasicCharactersRoundTripThroughGb18030) {
  int withoutForm = 0;
  for (char32_t code = 0x80; code <= 0xFFFF; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    std::string bytes;
    if (!EncodeCharacter(kGb, code, &bytes)) {
      EXPECT_TRUE(code >= 0xE000 && code <= 0xF8FF) << std::hex << static_cast<uint32_t>(code);
      ++withoutForm;
      continue;
    }
    char32_t decoded = 0;
    ASSERT_EQ(DecodeCharacter(kGb, bytes, &decoded), bytes.size())
        << std::hex << static_cast<uint32_t>(code);
    ASSERT_EQ(decoded, code) << std::hex << static_cast<uint32_t>(code);
  }
  EXPECT_LT(withoutForm, 100);
}

// Every two-byte Big5 sequence that decodes has a form that decodes to the same character: the
// sequence itself, or the other one of the few characters that Big5 holds twice.
TEST(CharacterCodec, Big5CharactersRoundTrip) {
  int decodedCount = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      char32_t code = 0;
      if (DecodeCharacter(kBig5, bytes, &code) == 0) continue;
      ++decodedCount;
      std::string encoded;
      ASSERT_TRUE(EncodeCharacter(kBig5, code, &encoded)) << testing::PrintToString(bytes);
      char32_t again = 0;
      ASSERT_EQ(DecodeCharacter(kBig5, encoded, &again), 2u);
      EXPECT_EQ(again, code) << testing::PrintToString(bytes);
    }
  }
  EXPECT_GT(decodedCount, 13000);
}

TEST(CharacterCodec, ConvertStopsAtTheFirstCharacterThatDoesNotConvert) {
  std::string output;
  size_t stoppedAt = 99;
  EXPECT_TRUE(ConvertText(kGb, kUtf8,
                          "a\xD6\xD0"
                          "b",
                          &output, &stoppedAt));
  EXPECT_EQ(output,
            "a\xE4\xB8\xAD"
            "b");
  output.clear();
  EXPECT_FALSE(ConvertText(kGb, kUtf8,
                           "a\xD6\xD0\xFF"
                           "b",
                           &output, &stoppedAt));
  EXPECT_EQ(stoppedAt, 3u);
  EXPECT_EQ(output, "a\xE4\xB8\xAD");
  output.clear();
  // Big5 has no emoji.
  EXPECT_FALSE(ConvertText(kUtf8, kBig5, "x\xF0\x9F\x98\x80", &output, &stoppedAt));
  EXPECT_EQ(stoppedAt, 1u);
  EXPECT_EQ(output, "x");
}

}  // namespace
