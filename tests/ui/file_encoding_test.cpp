#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/named_case.h"
#include "tests/ui/driven_dialog_test.h"
#include "tests/ui/encoding_fixtures.h"

namespace {

// The phrases of a UTF-8 text in the written form, in file order.
std::vector<std::string> PhrasesOf(const std::string& utf8) {
  std::vector<std::string> phrases;
  for (size_t start = 0; start < utf8.size();) {
    size_t end = utf8.find('\n', start);
    if (end == std::string::npos) end = utf8.size();
    const std::string line = utf8.substr(start, end - start);
    if (!line.empty()) phrases.push_back(line.substr(line.find(" = ") + 3));
    start = end + 1;
  }
  return phrases;
}

struct FixtureCase : NamedCase {
  const char* file;
  const char* text;  // the same phrases in UTF-8
  // A new phrase, typed, and its bytes in the file's encoding: "新词" in simplified or
  // traditional characters, or one with a letter of four bytes in GB18030.
  const char* typed;
  std::string typedBytes;
};

void PrintTo(const FixtureCase& c, std::ostream* out) {
  *out << c.name;
}

class FileEncodingTest : public DrivenDialogTest,
                         public testing::WithParamInterface<FixtureCase> {};

// Every row shows its phrase, in the list and in the box, Modify of each untouched row changes no
// byte, and an entry added and one deleted leave the others' bytes as they were, down to Save.
TEST_P(FileEncodingTest, ShowsTheFileAndSavesItsBytesBack) {
  const FixtureCase& c = GetParam();
  const std::string original = ReadFixture(c.file);
  OpenWith(original);
  const std::vector<std::string> phrases = PhrasesOf(ReadFixture(c.text));
  ASSERT_EQ(RowCount(), static_cast<int>(phrases.size()));
  for (int row = 0; row < RowCount(); ++row) {
    EXPECT_EQ(Cell(row, 1), phrases[row]) << "row " << row << " as the list shows it";
    ClickRow(row);
    EXPECT_EQ(Text(kIdPhraseEdit), phrases[row]) << "row " << row;
    Click(kIdModify);
  }
  Type(kIdCompEdit, "zzz");
  Type(kIdPhraseEdit, c.typed);
  Click(kIdAdd);
  ClickRow(0);
  Click(kIdDel);
  Click(kIdSave);
  const std::string firstLine = original.substr(0, original.find('\n') + 1);
  EXPECT_EQ(PhraseFile(), original.substr(firstLine.size()) + "zzz = " + c.typedBytes + "\r\n");
  EXPECT_TRUE(Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, FileEncodingTest,
    testing::Values(FixtureCase{"Gbk", "gbk.txt", "simplified.utf8.txt", "\xE6\x96\xB0\xE8\xAF\x8D",
                                "\xD0\xC2\xB4\xCA"},
                    FixtureCase{"Gb18030", "gb18030.txt", "gb18030-only.utf8.txt",
                                "\xE6\x96\xB0\xE0\xBD\x96", "\xD0\xC2\x81\x32\xF1\x30"},
                    FixtureCase{"Big5", "big5.txt", "traditional.utf8.txt",
                                "\xE6\x96\xB0\xE8\xA9\x9E", "\xB7\x73\xB5\xFC"},
                    FixtureCase{"Utf8", "utf8.txt", "simplified.utf8.txt",
                                "\xE6\x96\xB0\xE8\xAF\x8D", "\xE6\x96\xB0\xE8\xAF\x8D"}),
    CaseName());

// Only what the user typed or pasted must meet the rules for typed text: a row whose phrase
// holds a lone CR from the file is given back as it is by Modify and by Add under another
// comp, while an edited one is refused.
TEST_F(DrivenDialogTest, AnUntouchedPhraseWithALoneCrIsGivenBackAsItIs) {
  OpenWith("cr = a\rb\r\n");
  ClickRow(0);
  Click(kIdModify);
  Type(kIdCompEdit, "copy");
  Click(kIdAdd);
  EXPECT_TRUE(Messages().empty());
  Click(kIdSave);
  EXPECT_EQ(PhraseFile(), "copy = a\rb\r\ncr = a\rb\r\n");

  ClickRow(1);
  Main().Focus(kIdPhraseEdit);
  Main().CursorToEnd(kIdPhraseEdit);
  Main().TypeAtCursor(kIdPhraseEdit, "c");
  Click(kIdModify);
  EXPECT_EQ(Messages(), std::vector<std::string>{Message(kIdsPhraseNotKeepable)});
}

struct RefusalCase : NamedCase {
  const char* text;       // typed or pasted, UTF-8
  const char* character;  // the one the message names
  const char* code;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << c.name;
}

class RefusalTest : public DrivenDialogTest, public testing::WithParamInterface<RefusalCase> {
 protected:
  void ExpectRefused() {
    const RefusalCase& c = GetParam();
    ASSERT_TRUE(boxes.WaitForMessages(1));
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              Message(kIdsCharacterNotInEncoding, {"Big5", c.character, c.code})});
    EXPECT_EQ(Text(kIdPhraseEdit), "ab");
  }
};

// A Big5 file has no code for simplified characters or emoji: typing or pasting them is
// refused, and the box keeps what it had.
TEST_P(RefusalTest, TypedTextTheEncodingLacksIsRefused) {
  OpenWith(ReadFixture("big5.txt"));
  Type(kIdPhraseEdit, "ab");
  const RefusalCase& c = GetParam();
  if (std::string(c.text) == c.character) {
    Main().TypeAtCursor(kIdPhraseEdit, c.text);
  } else {
    Main().Paste(kIdPhraseEdit, c.text);
  }
  ExpectRefused();
}

INSTANTIATE_TEST_SUITE_P(
    Characters, RefusalTest,
    testing::Values(RefusalCase{"SimplifiedCharacter", "\xE8\xBF\x99", "\xE8\xBF\x99", "U+8FD9"},
                    RefusalCase{"Emoji", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", "U+1F600"},
                    RefusalCase{"PasteHoldingOne", "\xE4\xB8\xAD\xE8\xBF\x99\xE4\xB8\xAD",
                                "\xE8\xBF\x99", "U+8FD9"}),
    CaseName());

struct LimitCase : NamedCase {
  const char* file;  // "" for none, else a fixture
  int box;
  std::string before;  // the box's text, the cursor after its first `cursor` characters
  int cursor;
  std::string inserted;  // pasted, or typed when `typed`
  bool typed;
  std::string expected;
};

void PrintTo(const LimitCase& c, std::ostream* out) {
  *out << c.name;
}

class BoxLimitTest : public DrivenDialogTest, public testing::WithParamInterface<LimitCase> {};

// What does not fit is left out of the insertion, whole characters only; the box then holds
// exactly what Add stores.
TEST_P(BoxLimitTest, TakesWhatFitsOfATypedOrPastedText) {
  const LimitCase& c = GetParam();
  OpenWith(c.file[0] == '\0' ? std::string() : ReadFixture(c.file));
  Main().Focus(c.box);
  Main().SetText(c.box, c.before);
  Main().SetCursor(c.box, c.cursor);
  if (c.typed) {
    Main().TypeAtCursor(c.box, c.inserted);
  } else {
    Main().Paste(c.box, c.inserted);
  }
  EXPECT_EQ(Text(c.box), c.expected);
  EXPECT_TRUE(Messages().empty());
  if (c.box != kIdPhraseEdit) return;
  Type(kIdCompEdit, "zzzz");
  Click(kIdAdd);
  Main().ScrollIntoView(kIdPhraseList, RowCount() - 1);
  ClickRow(RowCount() - 1);
  EXPECT_EQ(Text(kIdPhraseEdit), c.expected) << "Add stored another text";
}

const std::string kZhong = "\xE4\xB8\xAD";      // 3 bytes in UTF-8, 2 in GBK
const std::string kSmile = "\xF0\x9F\x98\x80";  // 4 bytes in both

std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int time = 0; time < times; ++time) repeated += text;
  return repeated;
}

INSTANTIATE_TEST_SUITE_P(
    Limits, BoxLimitTest,
    testing::Values(LimitCase{"CompTyped", "", kIdCompEdit, "", 0, std::string(25, 'k'), true,
                              std::string(20, 'k')},
                    LimitCase{"CompPasted", "", kIdCompEdit, "ab", 1, std::string(25, 'k'), false,
                              "a" + std::string(18, 'k') + "b"},
                    LimitCase{"PhrasePastedAscii", "", kIdPhraseEdit, "", 0, std::string(1200, 'p'),
                              false, std::string(1000, 'p')},
                    LimitCase{"PhrasePastedCjkUtf8", "", kIdPhraseEdit, "", 0,
                              Repeated(kZhong, 400), false, Repeated(kZhong, 333)},
                    LimitCase{"PhraseTypedCjkPastTheLimit", "", kIdPhraseEdit,
                              std::string(998, 'p'), 998, kZhong + "x", true,
                              std::string(998, 'p') + "x"},
                    LimitCase{"PhrasePastedIntoTheMiddle", "", kIdPhraseEdit, "ab", 1,
                              std::string(1200, 'x'), false, "a" + std::string(998, 'x') + "b"},
                    LimitCase{"PhrasePastedCjkGbk", "gbk.txt", kIdPhraseEdit, "", 0,
                              Repeated(kZhong, 600), false, Repeated(kZhong, 500)},
                    LimitCase{"PhrasePastedFourByteGb18030", "gb18030.txt", kIdPhraseEdit, "a", 1,
                              Repeated(kSmile, 300), false, "a" + Repeated(kSmile, 249)},
                    LimitCase{"PhraseTypedCjkBig5", "big5.txt", kIdPhraseEdit,
                              std::string(999, 'p'), 999, kZhong, true, std::string(999, 'p')}),
    CaseName());

}  // namespace
