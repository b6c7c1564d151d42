/*
 * Checks the static rules of CPhraseTable without building a table: which bytes a comp may hold,
 * which comps and phrases are valid, and how ParseLine splits a line into a PhraseEntry.
 * IsValidComp and IsValidPhrase judge typed input, while ParseLine judges a line from the file and
 * is slightly more lenient, for instance about a leading dot. An accepted line gives an entry
 * whose phrase is a heap copy that the caller must free; a rejected one leaves the phrase pointer
 * null. Allocation counts show that the copy is made only once a line has passed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "container/allocation.h"
#include "phrases/phrase_table.h"
#include "tests/named_case.h"

namespace {

TEST(CompChar, OnlyLowercaseLettersDotAndHyphen) {
  for (int code = 0; code < 256; ++code) {
    // Where char is signed, codes from 128 up become negative here. They still fall outside 'a' to
    // 'z', so the expected answer is 0 either way.
    const char c = static_cast<char>(code);
    const bool expected = (c >= 'a' && c <= 'z') || c == '.' || c == '-';
    EXPECT_EQ(CPhraseTable::IsCompChar(c), expected ? 1 : 0) << "byte " << code;
  }
}

struct RuleCase : NamedCase {
  std::string text;
  // Compared directly with the int32_t result, so it has to be exactly 1 or 0.
  int32_t valid;
};

class ValidComp : public testing::TestWithParam<RuleCase> {};

TEST_P(ValidComp, FollowsTheCompRule) {
  EXPECT_EQ(CPhraseTable::IsValidComp(GetParam().text.c_str()), GetParam().valid);
}

// The length limit lies between 20 and 21 bytes. A dot is allowed anywhere but in front, while a
// hyphen may also lead. The empty comp is valid.
INSTANTIATE_TEST_SUITE_P(
    Rule, ValidComp,
    testing::Values(RuleCase{"Empty", "", 1}, RuleCase{"Letters", "abc", 1},
                    RuleCase{"DotsAndHyphensInside", "a.b-c.", 1},
                    RuleCase{"LeadingHyphen", "-ab", 1}, RuleCase{"LeadingDot", ".ab", 0},
                    RuleCase{"LeadingDigit", "9ab", 0}, RuleCase{"DigitInside", "a9b", 0},
                    RuleCase{"Capital", "Abc", 0}, RuleCase{"CapitalInside", "aBc", 0},
                    RuleCase{"Blank", "a b", 0}, RuleCase{"HighByte", "ab\xC3\xA9", 0},
                    RuleCase{"TwentyBytes", std::string(20, 'a'), 1},
                    RuleCase{"TwentyOneBytes", std::string(21, 'a'), 0},
                    RuleCase{"LongAndInvalid", std::string(30, 'a') + "A", 0}),
    CaseName());

class ValidPhrase : public testing::TestWithParam<RuleCase> {};

TEST_P(ValidPhrase, CountsBytesAndRefusesWhatTheFileCannotKeep) {
  EXPECT_EQ(CPhraseTable::IsValidPhrase(GetParam().text.c_str()), GetParam().valid);
}

// A line feed would end the phrase's line in the file and make the remainder a line of its own.
// Blanks are refused only at the start, so "x \t" passes while "  " does not. In the multi-byte
// case 333 single bytes and 334 pairs give 333 + 668 = 1001 bytes, one too many, although that is
// only 667 characters.
INSTANTIATE_TEST_SUITE_P(
    Rule, ValidPhrase,
    testing::Values(RuleCase{"Empty", "", 1}, RuleCase{"AnyBytes", "A 9 = # \t\x80\xFF", 1},
                    RuleCase{"OtherControlBytes", "\x01\x1b\x7f", 1},
                    RuleCase{"LineFeed", "x\nevil = injected", 0},
                    RuleCase{"CarriageReturn", "x\r", 0}, RuleCase{"CtrlZ", "\x1a", 0},
                    RuleCase{"LeadingSpace", " x", 0}, RuleCase{"LeadingTab", "\tx", 0},
                    RuleCase{"BlanksOnly", "  ", 0}, RuleCase{"BlanksAfterTheStart", "x \t", 1},
                    RuleCase{"ThousandBytes", std::string(1000, 'x'), 1},
                    RuleCase{"ThousandOneBytes", std::string(1001, 'x'), 0},
                    RuleCase{"MultiByteCharactersCountTheirBytes",
                             std::string(333, 'x') + std::string(334 * 2, '\xA4'), 0}),
    CaseName());

struct LineCase : NamedCase {
  std::string line;
  bool accepted;
  // Looked at only for accepted lines, as is the phrase, so rejected cases leave both empty.
  std::string comp;
  std::string phrase;
};

class ParseLine : public testing::TestWithParam<LineCase> {};

TEST_P(ParseLine, FollowsTheGrammar) {
  const LineCase& c = GetParam();
  PhraseEntry entry;
  // The checks below depend on the zeroes: the phrase pointer must still be null after a
  // rejection, and the bytes behind the comp must be zero.
  std::memset(&entry, 0, sizeof(entry));
  // Resets the count, so that the second Disarm returns what ParseLine alone allocated.
  allocation::Disarm();
  const int32_t result = CPhraseTable::ParseLine(c.line.c_str(), &entry);
  const uint64_t allocations = allocation::Disarm();
  if (!c.accepted) {
    EXPECT_EQ(result, 0);
    EXPECT_EQ(allocations, 0u) << "a rejected line allocates nothing";
    EXPECT_EQ(entry.phrase, nullptr);
    return;
  }
  ASSERT_EQ(result, 1);
  EXPECT_EQ(allocations, 1u);
  EXPECT_EQ(entry.compLen, static_cast<int8_t>(c.comp.size()));
  // Compares the whole array and not just the text: behind "abc" each remaining byte must be zero.
  EXPECT_EQ(std::string(entry.comp, sizeof(entry.comp)),
            c.comp + std::string(sizeof(entry.comp) - c.comp.size(), '\0'));
  EXPECT_EQ(entry.phraseLen, static_cast<int16_t>(c.phrase.size()));
  ASSERT_NE(entry.phrase, nullptr);
  // One byte more than the phrase length is read, to include the terminating NUL.
  EXPECT_EQ(std::string(entry.phrase, c.phrase.size() + 1), c.phrase + '\0');
  // ParseLine hands the copy over to its caller. It is released with std::free, so it must come
  // from the malloc family.
  std::free(entry.phrase);
}

const std::string kComp20(20, 'c');
const std::string kPhrase1000(1000, 'p');

// After the comp only blanks may stand before the "=". That rule explains the cases with leading
// blanks: the comp is then empty, so " \t= x" is accepted, while "  abc = x" is not, because "a"
// follows the blanks. After "=" the leading blanks are dropped and the rest is the phrase as it
// stands, further "=" and trailing blanks included.
INSTANTIATE_TEST_SUITE_P(
    Grammar, ParseLine,
    testing::Values(
        LineCase{"NoBlanks", "abc=def", true, "abc", "def"},
        LineCase{"SpacesAroundEquals", "abc = def", true, "abc", "def"},
        LineCase{"SpacesBeforeEquals", "abc   =def", true, "abc", "def"},
        LineCase{"Tabs", "abc\t=\t\tdef", true, "abc", "def"},
        LineCase{"Comp20", kComp20 + " = x", true, kComp20, "x"},
        LineCase{"Comp21", kComp20 + "c = x", false, "", ""},
        // The comp is read in words of eight bytes while the line has eight more, and byte by
        // byte in the rest: comps that end at a word's end, within a short rest, at the line's.
        LineCase{"Comp8ThenEquals", "cccccccc=x", true, "cccccccc", "x"},
        LineCase{"Comp16ThenEquals", "cccccccccccccccc=x", true, "cccccccccccccccc", "x"},
        LineCase{"Comp20ThenEquals", kComp20 + "=x", true, kComp20, "x"},
        LineCase{"Comp21ThenEquals", kComp20 + "c=x", false, "", ""},
        LineCase{"Comp21EndsTheLine", kComp20 + "c", false, "", ""},
        LineCase{"Comp8EndsTheLine", "cccccccc", false, "", ""},
        LineCase{"LongCompBeforeAHighByte", "cccccccccccc\xE4 = x", false, "", ""},
        LineCase{"Phrase1000", "a = " + kPhrase1000, true, "a", kPhrase1000},
        LineCase{"Phrase1001", "a = " + kPhrase1000 + "p", false, "", ""},
        LineCase{"LongestWrittenLine", kComp20 + " = " + kPhrase1000, true, kComp20, kPhrase1000},
        LineCase{"Capital", "ABC = x", false, "", ""}, LineCase{"Digit", "a1 = x", false, "", ""},
        LineCase{"HighByteInComp", "ab\xC3\xA9 = x", false, "", ""},
        LineCase{"HashInComp", "ab#c = x", false, "", ""},
        LineCase{"LeadingBlanks", "  abc = x", false, "", ""},
        LineCase{"IndentedComment", "  # x", false, "", ""},
        LineCase{"EmptyLine", "", false, "", ""}, LineCase{"CompOnly", "abc", false, "", ""},
        LineCase{"NoEquals", "abc def", false, "", ""},
        LineCase{"LeadingDot", ".abc = x", true, ".abc", "x"},
        LineCase{"LeadingHyphen", "-a.b = x", true, "-a.b", "x"},
        LineCase{"EmptyComp", "= x", true, "", "x"},
        LineCase{"BlanksThenEquals", " \t= x", true, "", "x"},
        LineCase{"EmptyPhrase", "abc =", true, "abc", ""},
        LineCase{"OnlyBlanksAfterEquals", "abc =  ", true, "abc", ""},
        LineCase{"TrailingBlanksKept", "abc = x  ", true, "abc", "x  "},
        LineCase{"PhraseKeepsEqualsHashAndTabs", "a = b = #c\td", true, "a", "b = #c\td"},
        LineCase{"PhraseKeepsHighBytesAndCr", "a = \xE4\xBD\xA0\r\xE5\xA5\xBD", true, "a",
                 "\xE4\xBD\xA0\r\xE5\xA5\xBD"}),
    CaseName());

// Every byte value in the first and in the second word of a long line's comp, and in a short
// line: the comp characters continue the comp, "=" and the blanks end it, any other byte
// refuses the line.
TEST(ParseLineBytes, OnlyCompCharactersContinueTheComp) {
  for (int code = 1; code < 256; ++code) {
    const char byte = static_cast<char>(code);
    // The byte lands at index 2, in the first word of eight; at index 11, in the second word; and
    // at index 1 of a four-byte line, which is too short for a word to be read.
    for (const auto& [before, after] :
         {std::pair<std::string, std::string>{"ab", "cdefghijklm = x"},
          std::pair<std::string, std::string>{"abcdefghijk", "lm = x"},
          std::pair<std::string, std::string>{"a", "=x"}}) {
      const std::string line = before + byte + after;
      PhraseEntry entry;
      std::memset(&entry, 0, sizeof(entry));
      const int32_t result = CPhraseTable::ParseLine(line.c_str(), &entry);
      // The length is signed. Raising it to at least 0 keeps a negative value from turning into a
      // huge size_t in the cast.
      const std::string comp(entry.comp, static_cast<size_t>(std::max<int8_t>(entry.compLen, 0)));
      if (CPhraseTable::IsCompChar(byte)) {
        ASSERT_EQ(result, 1) << "byte " << code << " in " << line;
        // The comp runs on to the first blank or "=" in `after`. With "q" as the byte, the first
        // line gives "abq" followed by "cdefghijklm".
        EXPECT_EQ(comp, before + byte + after.substr(0, after.find_first_of(" =")));
      } else if (byte == '=' || CPhraseTable::IsBlank(byte)) {
        // A blank must be followed by "=", which only the short line has.
        ASSERT_EQ(result, byte == '=' || after[0] == '=' ? 1 : 0) << "byte " << code;
        if (result == 1) {
          // With "=" as the byte, "ab=cdefghijklm = x" has the comp "ab". The first "=" ends it,
          // and the later one belongs to the phrase.
          EXPECT_EQ(comp, before);
        }
      } else {
        EXPECT_EQ(result, 0) << "byte " << code << " in " << line;
      }
      // Needed for accepted lines and harmless for the others, where the pointer is still null and
      // free does nothing.
      std::free(entry.phrase);
    }
  }
}

// Running out of memory gives the same 0 as a line that breaks the grammar, so from the result
// alone a caller cannot tell them apart. The pointer stays null, which leaves nothing to free.
TEST(ParseLineMemory, SkipsTheLineWhenThePhraseCopyCannotBeMade) {
  PhraseEntry entry;
  std::memset(&entry, 0, sizeof(entry));
  allocation::FailNth(1);
  EXPECT_EQ(CPhraseTable::ParseLine("abc = def", &entry), 0);
  allocation::Disarm();
  EXPECT_EQ(entry.phrase, nullptr);
}

}  // namespace
