/*
 * Checks the conversions between Qt's text and bytes, in both directions. One table drives
 * CopyTextToBytes, which fills a caller's buffer with UTF-8, and another drives
 * TextCodec::FromText, which encodes under a byte limit and reports how far it came. Plain tests
 * cover TextFromBytes and TextCodec::ToText. The cut cases share one rule: a character that does
 * not fit is left out whole.
 */
#include "platform/qt/text_conversion.h"
#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include <QString>

namespace {

struct CopyCase : NamedCase {
  const char* text;  // UTF-8
  // Counts the terminating NUL: "ab" and a three-byte character need 2 + 3 + 1 = 6. It must stay
  // below the test's 64-byte buffer, since the byte at this index is read as well.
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
  // The filler makes a missing terminator or a write beyond the given size visible.
  std::memset(buffer, 'x', sizeof buffer);
  const int copied = platform::CopyTextToBytes(platform::TextFromBytes(c.text), buffer, c.size);
  EXPECT_STREQ(buffer, c.expected);
  // The returned count leaves out the NUL.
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
    CaseName());

TEST(TextFromBytesTest, TakesTheGivenLengthOrUpToTheNul) {
  EXPECT_EQ(platform::TextFromBytes("abcdef", 3), QStringLiteral("abc"));
  EXPECT_EQ(platform::TextFromBytes("ab\xE4\xB8\xAD"), QString::fromUtf8("ab\xE4\xB8\xAD"));
}

}  // namespace

namespace {

struct EncodeCase : NamedCase {
  const char* encoding;
  const char* text;  // UTF-8
  // Unlike the size in CopyCase, this reserves nothing for a NUL: the Big5Whole case fills its
  // limit of 3 with three bytes of text.
  int maxBytes;
  std::string bytes;
  // Counted in UTF-16 units, not characters or bytes. Two U+1F600 need 8 bytes in GB18030; a limit
  // of 7 admits one of them, which is 2 units taken and 4 bytes written.
  qsizetype textTaken;
  char32_t unrepresentable;  // 0 for none
};

void PrintTo(const EncodeCase& c, std::ostream* out) {
  *out << c.name;
}

class TextCodecFromText : public testing::TestWithParam<EncodeCase> {};

TEST_P(TextCodecFromText, TakesWholeCharactersThatFitAndStopsAtOneItLacks) {
  const EncodeCase& c = GetParam();
  const platform::TextCodec codec(c.encoding);
  const platform::TextCodec::Encoded encoded =
      codec.FromText(QString::fromUtf8(c.text), c.maxBytes);
  EXPECT_EQ(encoded.bytes.toStdString(), c.bytes);
  EXPECT_EQ(encoded.textTaken, c.textTaken);
  // Tells the two reasons for stopping early apart: running out of room leaves this empty, read
  // here as 0, while a character the encoding lacks is reported itself.
  EXPECT_EQ(encoded.unrepresentable.value_or(0), c.unrepresentable);
}

// U+4E2D is two bytes in GB18030 and Big5, U+1F600 four in GB18030 and none in Big5, U+8FD9
// a simplified character that Big5 lacks.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextCodecFromText,
    testing::Values(
        EncodeCase{"Gb18030Whole", "GB18030", "a\xE4\xB8\xAD", 10, "a\xD6\xD0", 2, 0},
        EncodeCase{"Gb18030CutBeforeTheSecondByte", "GB18030", "a\xE4\xB8\xAD", 2, "a", 1, 0},
        EncodeCase{"Gb18030FourBytesCutWhole", "GB18030", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 7,
                   "\x94\x39\xFC\x36", 2, 0},
        EncodeCase{"Big5Whole", "Big5", "\xE4\xB8\xAD!", 3, "\xA4\xA4!", 2, 0},
        EncodeCase{"Big5StopsAtWhatItLacks", "Big5", "a\xE8\xBF\x99z", 10, "a", 1, U'\u8FD9'},
        EncodeCase{"Big5LacksAFourByteCharacter", "Big5", "\xF0\x9F\x98\x80", 10, "", 0,
                   U'\U0001F600'},
        EncodeCase{"Utf8CutsWholeCharacters", "UTF-8", "\xE4\xB8\xAD\xE4\xB8\xAD", 5,
                   "\xE4\xB8\xAD", 1, 0},
        EncodeCase{"UnknownEncodingIsUtf8", "no-such-encoding", "\xE4\xB8\xAD", 5, "\xE4\xB8\xAD",
                   1, 0}),
    CaseName());

// The replacement is U+FFFD, "\xEF\xBF\xBD" in UTF-8, and decoding goes on after it: in Big5, A4
// A4 FF 62 gives U+4E2D, U+FFFD and "b". The literals are split before "b" because it would
// otherwise be read as another digit of the hex escape.
TEST(TextCodecToText, ShowsEachByteThatBeginsNoCharacterAsAReplacement) {
  const struct {
    const char* encoding;
    std::string bytes;
    const char* text;  // UTF-8
  } cases[] = {
      {"GB18030", "a\xD6\xD0", "a\xE4\xB8\xAD"},
      {"GB18030", "\x94\x39\xFC\x36", "\xF0\x9F\x98\x80"},
      {"Big5",
       "\xA4\xA4\xFF"
       "b",
       "\xE4\xB8\xAD\xEF\xBF\xBD"
       "b"},
      // A lead byte without its second byte, at the end.
      {"Big5", "a\xA4", "a\xEF\xBF\xBD"},
      {"UTF-8", "\xFF\xE4\xB8\xAD", "\xEF\xBF\xBD\xE4\xB8\xAD"},
  };
  for (const auto& c : cases) {
    const platform::TextCodec codec(c.encoding);
    EXPECT_EQ(codec.ToText(c.bytes.data(), static_cast<qsizetype>(c.bytes.size())),
              QString::fromUtf8(c.text))
        << c.encoding << " " << testing::PrintToString(c.bytes);
  }
}

}  // namespace
