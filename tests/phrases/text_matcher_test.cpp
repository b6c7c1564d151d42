/*
 * Checks the text search over phrase entries at three levels: Contains on raw bytes, Matches on
 * one entry's comp and phrase, and FindIn over a whole table in both directions. The first level
 * is driven by a table of rows, among them some with a double-byte encoding supplied by a function
 * of the test. The last uses generated entries, whose numbers equal their indices, so the expected
 * results can be worked out by hand.
 */
#include "phrases/text_matcher.h"

#include <gtest/gtest.h>

#include <string>

#include "table_contents.h"
#include "tests/named_case.h"

namespace {

// A double-byte encoding in the manner of the legacy Chinese code pages: a byte from 0x81 on
// begins a character of two bytes, whose second byte may have the value of an ASCII letter.
// The cases write the byte 0xA4 as octal 244 where a letter follows it.
int32_t DoubleByteLength(const char* text, int32_t remaining) {
  // The cast matters where char is signed: 0xA4 would be negative and never reach 0x81. A first
  // byte with nothing after it counts as one byte, so that stepping by the result does not run
  // past the end.
  return static_cast<unsigned char>(text[0]) >= 0x81 && remaining >= 2 ? 2 : 1;
}

struct ContainsCase : NamedCase {
  std::string text;
  std::string searched;
  bool matchCase;
  bool expected;
  // Rows without a multi-byte encoding leave this out and hand the matcher a null function.
  CTextMatcher::CharacterLength characterLength = nullptr;
};

class Contains : public testing::TestWithParam<ContainsCase> {};

TEST_P(Contains, FindsTheTextAsItsRulesSay) {
  const ContainsCase& c = GetParam();
  // Lengths are passed along with the pointers because one row has NUL bytes inside its texts.
  const CTextMatcher matcher(c.text.data(), static_cast<int32_t>(c.text.size()), c.matchCase,
                             c.characterLength);
  EXPECT_EQ(matcher.Contains(c.searched.data(), static_cast<int32_t>(c.searched.size())),
            c.expected);
}

// The pairs "[" and "{", "@" and "`", and the last bytes 0x89 and 0xA9 differ only in the bit
// 0x20, as upper and lower case letters do, so folding by that bit alone would fail. In the
// double-byte rows, B0 A4 A4 splits into B0A4 and a lone A4, so A4A4 at offset 1 starts inside a
// character and does not count. With one more A4 the split is B0A4, A4A4, and the match at offset
// 2 does.
INSTANTIATE_TEST_SUITE_P(
    Rule, Contains,
    testing::Values(
        ContainsCase{"EmptyTextInEverything", "", "", false, true},
        ContainsCase{"AtTheStart", "abc", "abcdef", true, true},
        ContainsCase{"AtTheEnd", "def", "abcdef", true, true},
        ContainsCase{"LongerThanTheSearched", "abcdefg", "abcdef", false, false},
        ContainsCase{"AfterAFalseStart", "aab", "aaab", false, true},
        ContainsCase{"UpperFindsLower", "THANK", "thank you", false, true},
        ContainsCase{"MixedFindsMixed", "yOu", "thank YoU", false, true},
        ContainsCase{"BothCasesTakeTurns", "ab", "Ax ay AB", false, true},
        ContainsCase{"BothCasesTakeTurnsToTheEnd", "ab", "Ax ay Aa", false, false},
        ContainsCase{"FoldAfterAFirstByteThatDoesNot", "1B", "x1b", false, true},
        ContainsCase{"MatchCaseKeepsCaseApart", "Thank", "thank you", true, false},
        ContainsCase{"MatchCaseFindsTheSameCase", "Thank", "say Thank you", true, true},
        ContainsCase{"OnlyLettersFold", "[", "{", false, false},
        ContainsCase{"AtSignIsNotAGraveAccent", "@", "`", false, false},
        ContainsCase{"NonAsciiNotFolded", "\xC3\x89", "caf\xC3\xA9", false, false},
        ContainsCase{"NonAsciiExactly", "\xE8\xAC\x9D", "x\xE8\xAC\x9D\xE8\xAC\x9D", false, true},
        ContainsCase{"NulBytesCount", std::string("a\0b", 3), std::string("xa\0b", 4), true, true},
        ContainsCase{"SecondByteOfACharacterIsNoLetter", "a", "\244a", false, false,
                     DoubleByteLength},
        ContainsCase{"LetterAfterACharacter", "a", "\244aA", false, true, DoubleByteLength},
        ContainsCase{"MatchOnlyWhereACharacterBegins", "\xA4\xA4", "\xB0\xA4\xA4", true, false,
                     DoubleByteLength},
        ContainsCase{"LaterMatchWhereACharacterBegins", "\xA4\xA4", "\xB0\xA4\xA4\xA4", true, true,
                     DoubleByteLength},
        ContainsCase{"SecondByteOfTheTextDoesNotFold", "\244A", "\244a", false, false,
                     DoubleByteLength},
        ContainsCase{"SecondByteOfTheTextExactly", "\244A", "x\244A", false, true,
                     DoubleByteLength}),
    CaseName());

TEST(TextMatcher, MatchesTheCompOrThePhrase) {
  CPhraseTable table;
  ASSERT_GE(table.Add("ty", "thank you"), 0);
  const PhraseEntry& entry = *table.GetAt(0);
  EXPECT_TRUE(CTextMatcher("TY", 2, false).Matches(entry));
  EXPECT_TRUE(CTextMatcher("YOU", 3, false).Matches(entry));
  EXPECT_FALSE(CTextMatcher("tyx", 3, false).Matches(entry));
  // Run together, "ty" and "thank you" would contain "yt" across the seam.
  EXPECT_FALSE(CTextMatcher("yt", 2, false).Matches(entry)) << "comp and phrase do not join";
}

// Entries spread over three blocks; generated phrases are "phrase N", so "phrase 7" is in
// entries 7, 70 to 79 and 700 to 799 and "phrase 1199" in the last alone.
class FindIn : public testing::Test {
 protected:
  // The fixture's table is new for each test, which AddGenerated needs for indices that equal the
  // numbers.
  void SetUp() override { AddGenerated(m_table, 1200); }

  int32_t Find(const std::string& text, int32_t from, CTextMatcher::Direction direction) {
    return CTextMatcher(text.data(), static_cast<int32_t>(text.size()), false)
        .FindIn(m_table, from, direction);
  }

  CPhraseTable m_table;
};

TEST_F(FindIn, StepsOverEveryMatchAndGoesRound) {
  struct Step {
    std::string text;
    int32_t from;
    CTextMatcher::Direction direction;
    int32_t expected;
  };
  using enum CTextMatcher::Direction;
  // The search begins beside `from`, not at it: from 7 forward the answer is 70. From 799 forward
  // it passes the end and comes round to 7. A start of -1 going back begins at the last entry, and
  // 1200, one past the end, going forward begins at the first. The entry at `from` is tried last,
  // so the single match 1199 finds itself. The comps "aabc" and "abaa" are numbers 28 (26 + 2) and
  // 676 (26 * 26).
  const Step steps[] = {
      {"phrase 7", -1, kNext, 7},
      {"phrase 7", 7, kNext, 70},
      {"phrase 7", 79, kNext, 700},
      {"phrase 7", 799, kNext, 7},
      {"phrase 7", -1, kPrevious, 799},
      {"phrase 7", 700, kPrevious, 79},
      {"phrase 7", 7, kPrevious, 799},
      {"phrase 7", 1200, kNext, 7},
      {"PHRASE 1199", 5, kNext, 1199},
      {"phrase 1199", 1199, kNext, 1199},
      {"phrase 1199", 1199, kPrevious, 1199},
      {"aabc", 0, kNext, 28},
      {"abaa", 999, kNext, 676},
      {"nowhere", 3, kNext, CPhraseTable::kNotFound},
      {"nowhere", 3, kPrevious, CPhraseTable::kNotFound},
  };
  for (const Step& step : steps) {
    // Naming the step in the message tells which row failed, as they all share this one
    // expectation.
    EXPECT_EQ(Find(step.text, step.from, step.direction), step.expected)
        << step.text << " from " << step.from << (step.direction == kNext ? " forward" : " back");
  }
}

TEST(FindInEmpty, FindsNothing) {
  CPhraseTable table;
  // Empty text is contained in everything, so kNotFound here comes from the table having no
  // entries, not from the text.
  EXPECT_EQ(CTextMatcher("", 0, false).FindIn(table, -1, CTextMatcher::Direction::kNext),
            CPhraseTable::kNotFound);
}

}  // namespace
