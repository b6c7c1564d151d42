#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/ui/main_dialog_fixture.h"

namespace {

std::string ReadFixture(const std::string& name) {
  std::ifstream file(std::string(TARNEL_ENCODING_FIXTURES) + "/" + name, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

// The phrases of a UTF-8 text in the written form, in file order.
std::vector<QString> PhrasesOf(const std::string& utf8) {
  std::vector<QString> phrases;
  for (const QString& line : QString::fromUtf8(utf8).split(u'\n', Qt::SkipEmptyParts)) {
    phrases.push_back(line.section(QStringLiteral(" = "), 1));
  }
  return phrases;
}

struct FixtureCase {
  const char* name;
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

class FileEncodingTest : public MainDialogTest, public testing::WithParamInterface<FixtureCase> {};

// Every row shows its phrase, Modify of each untouched row changes no byte, and an entry
// added and one deleted leave the others' bytes as they were, down to Save.
TEST_P(FileEncodingTest, ShowsTheFileAndSavesItsBytesBack) {
  const FixtureCase& c = GetParam();
  const std::string original = ReadFixture(c.file);
  OpenWith(original);
  const std::vector<QString> phrases = PhrasesOf(ReadFixture(c.text));
  ASSERT_EQ(List()->ItemCount(), static_cast<int>(phrases.size()));
  for (int row = 0; row < List()->ItemCount(); ++row) {
    ClickRow(row);
    EXPECT_EQ(Edit(kIdPhraseEdit)->text(), phrases[row]) << "row " << row;
    Click(kIdModify);
  }
  Type(kIdCompEdit, "zzz");
  Type(kIdPhraseEdit, QString::fromUtf8(c.typed));
  Click(kIdAdd);
  ClickRow(0);
  Click(kIdDel);
  Click(kIdSave);
  const std::string firstLine = original.substr(0, original.find('\n') + 1);
  EXPECT_EQ(PhraseFile(), original.substr(firstLine.size()) + "zzz = " + c.typedBytes + "\r\n");
  EXPECT_TRUE(messages.empty());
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
    [](const auto& info) { return std::string(info.param.name); });

// Bytes that no encoding decodes show as replacement marks, and go back as they were as long
// as the box is not edited: by Modify, and by Add under another comp.
TEST_F(MainDialogTest, BytesOfNoEncodingSurviveModifyAndAdd) {
  const std::string broken = "\xFF\x80\xC0 z";
  OpenWith("bad = " + broken + "\r\nnh = \xC4\xE3\xBA\xC3\r\n");
  ClickRow(0);
  EXPECT_TRUE(Edit(kIdPhraseEdit)->text().contains(QChar::ReplacementCharacter));
  Click(kIdModify);
  Type(kIdCompEdit, "copy");
  Click(kIdAdd);
  Click(kIdSave);
  EXPECT_EQ(PhraseFile(),
            "bad = " + broken + "\r\ncopy = " + broken + "\r\nnh = \xC4\xE3\xBA\xC3\r\n");
  EXPECT_TRUE(messages.empty());
}

// An edited box writes what it shows, in the file's encoding.
TEST_F(MainDialogTest, AnEditedPhraseIsWrittenInTheFileEncoding) {
  OpenWith("bad = \xFF\x80\r\nnh = \xC4\xE3\xBA\xC3\r\n");
  ClickRow(0);
  Type(kIdPhraseEdit, QString::fromUtf8("\xE4\xB8\xAD"));
  Click(kIdModify);
  Click(kIdSave);
  EXPECT_EQ(PhraseFile(), "bad = \xD6\xD0\r\nnh = \xC4\xE3\xBA\xC3\r\n");
}

// 1000 bytes that GB18030 decodes to nothing show as 1000 replacement marks, which GB18030
// would write in 4000 bytes: the box still lets them be shortened, and takes nothing more.
TEST_F(MainDialogTest, AnEntryLongerInTheEncodingThanItsBytesCanBeShortened) {
  OpenWith("bad = " + std::string(1000, '\xFF') + "\r\nnh = \xC4\xE3\xBA\xC3\r\n");
  ClickRow(0);
  QLineEdit* phrase = Edit(kIdPhraseEdit);
  ASSERT_EQ(phrase->text(), QString(1000, QChar::ReplacementCharacter));
  phrase->setFocus();
  phrase->end(false);
  QTest::keyClick(phrase, Qt::Key_Backspace);
  EXPECT_EQ(phrase->text(), QString(999, QChar::ReplacementCharacter));
  QTest::keyClick(phrase, 'x');
  EXPECT_EQ(phrase->text(), QString(999, QChar::ReplacementCharacter));
  EXPECT_TRUE(messages.empty());
}

struct RefusalCase {
  const char* name;
  const char* text;       // typed or pasted, UTF-8
  const char* character;  // the one the message names
  const char* code;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << c.name;
}

class RefusalTest : public MainDialogTest, public testing::WithParamInterface<RefusalCase> {
 protected:
  void ExpectRefused() {
    const RefusalCase& c = GetParam();
    QTRY_COMPARE(messages.size(), size_t{1});
    EXPECT_EQ(messages[0], Message(kIdsCharacterNotInEncoding)
                               .replace("%1", "Big5")
                               .replace("%2", QString::fromUtf8(c.character))
                               .replace("%3", c.code));
    EXPECT_EQ(Edit(kIdPhraseEdit)->text(), QStringLiteral("ab"));
  }
};

// A Big5 file has no code for simplified characters or emoji: typing or pasting them is
// refused, and the box keeps what it had.
TEST_P(RefusalTest, TypedTextTheEncodingLacksIsRefused) {
  OpenWith(ReadFixture("big5.txt"));
  Type(kIdPhraseEdit, "ab");
  const QString text = QString::fromUtf8(GetParam().text);
  if (text.size() <= 2) {
    QTest::sendKeyEvent(QTest::Click, Edit(kIdPhraseEdit), Qt::Key_unknown, text, Qt::NoModifier);
  } else {
    QGuiApplication::clipboard()->setText(text);
    Edit(kIdPhraseEdit)->paste();
  }
  ExpectRefused();
}

INSTANTIATE_TEST_SUITE_P(
    Characters, RefusalTest,
    testing::Values(RefusalCase{"SimplifiedCharacter", "\xE8\xBF\x99", "\xE8\xBF\x99", "U+8FD9"},
                    RefusalCase{"Emoji", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", "U+1F600"},
                    RefusalCase{"PasteHoldingOne", "\xE4\xB8\xAD\xE8\xBF\x99\xE4\xB8\xAD",
                                "\xE8\xBF\x99", "U+8FD9"}),
    [](const auto& info) { return std::string(info.param.name); });

struct LimitCase {
  const char* name;
  const char* file;  // "" for none, else a fixture
  int box;
  QString before;  // the box's text, the cursor after its first `cursor` characters
  int cursor;
  QString inserted;  // pasted, or typed when `typed`
  bool typed;
  QString expected;
};

void PrintTo(const LimitCase& c, std::ostream* out) {
  *out << c.name;
}

class BoxLimitTest : public MainDialogTest, public testing::WithParamInterface<LimitCase> {};

// What does not fit is left out of the insertion, whole characters only; the box then holds
// exactly what Add stores.
TEST_P(BoxLimitTest, TakesWhatFitsOfATypedOrPastedText) {
  const LimitCase& c = GetParam();
  OpenWith(c.file[0] == '\0' ? std::string() : ReadFixture(c.file));
  QLineEdit* edit = Edit(c.box);
  edit->setFocus();
  edit->setText(c.before);
  edit->setCursorPosition(c.cursor);
  if (c.typed) {
    for (QChar character : c.inserted) {
      QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
  } else {
    QGuiApplication::clipboard()->setText(c.inserted);
    edit->paste();
  }
  EXPECT_EQ(edit->text(), c.expected);
  EXPECT_TRUE(messages.empty());
  if (c.box != kIdPhraseEdit) return;
  Type(kIdCompEdit, "zzzz");
  Click(kIdAdd);
  List()->EnsureVisible(List()->ItemCount() - 1, false);
  ClickRow(List()->ItemCount() - 1);
  EXPECT_EQ(Edit(kIdPhraseEdit)->text(), c.expected) << "Add stored another text";
}

const QString kZhong = QString::fromUtf8("\xE4\xB8\xAD");      // 3 bytes in UTF-8, 2 in GBK
const QString kSmile = QString::fromUtf8("\xF0\x9F\x98\x80");  // 4 bytes in both

INSTANTIATE_TEST_SUITE_P(
    Limits, BoxLimitTest,
    testing::Values(LimitCase{"CompTyped", "", kIdCompEdit, "", 0, QString(25, 'k'), true,
                              QString(20, 'k')},
                    LimitCase{"CompPasted", "", kIdCompEdit, "ab", 1, QString(25, 'k'), false,
                              "a" + QString(18, 'k') + "b"},
                    LimitCase{"PhrasePastedAscii", "", kIdPhraseEdit, "", 0, QString(1200, 'p'),
                              false, QString(1000, 'p')},
                    LimitCase{"PhrasePastedCjkUtf8", "", kIdPhraseEdit, "", 0, kZhong.repeated(400),
                              false, kZhong.repeated(333)},
                    LimitCase{"PhraseTypedCjkPastTheLimit", "", kIdPhraseEdit, QString(998, 'p'),
                              998, kZhong + "x", true, QString(998, 'p') + "x"},
                    LimitCase{"PhrasePastedIntoTheMiddle", "", kIdPhraseEdit, "ab", 1,
                              QString(1200, 'x'), false, "a" + QString(998, 'x') + "b"},
                    LimitCase{"PhrasePastedCjkGbk", "gbk.txt", kIdPhraseEdit, "", 0,
                              kZhong.repeated(600), false, kZhong.repeated(500)},
                    LimitCase{"PhrasePastedFourByteGb18030", "gb18030.txt", kIdPhraseEdit, "a", 1,
                              kSmile.repeated(300), false, "a" + kSmile.repeated(249)},
                    LimitCase{"PhraseTypedCjkBig5", "big5.txt", kIdPhraseEdit, QString(999, 'p'),
                              999, kZhong, true, QString(999, 'p')}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
