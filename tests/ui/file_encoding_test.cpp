#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "phrases/text_encoding.h"
#include "platform/qt/text_conversion.h"
#include "tests/named_case.h"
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
    CaseName());

// The stand-in the boxes show for a byte that begins no character of the file's encoding.
QString StandIn(unsigned char byte) {
  const char32_t code = platform::TextCodec::StandInOf(byte);
  return QString::fromUcs4(&code, 1);
}

struct StandInCase : NamedCase {
  const char* fixture;
  TextEncoding encoding;
  const char* bad;  // two bytes that begin no character of the encoding
};

void PrintTo(const StandInCase& c, std::ostream* out) {
  *out << c.name;
}

class StandInTest : public MainDialogTest, public testing::WithParamInterface<StandInCase> {
 protected:
  // Removes `line` from `file`; false when it is not there.
  static bool TakeLine(std::string& file, const std::string& line) {
    const size_t at = file.find(line);
    if (at == std::string::npos) return false;
    file.erase(at, line.size());
    return true;
  }
};

// Bytes of no character show as stand-ins that give back their bytes: editing around them
// keeps them through Modify and through Add under another comp, and deleting a stand-in
// deletes its byte, down to Save; the file's other entries keep their bytes.
TEST_P(StandInTest, KeepTheirBytesThroughModifyAddAndDeletion) {
  const std::string fixture = ReadFixture(GetParam().fixture);
  const std::string bad = GetParam().bad;
  OpenWith("bad = a" + bad + "z\r\n" + fixture);
  ASSERT_EQ(dialog.SearchedEncoding(), GetParam().encoding);
  ClickRow(0);
  QLineEdit* phrase = Edit(kIdPhraseEdit);
  const QString first = StandIn(static_cast<unsigned char>(bad[0]));
  const QString second = StandIn(static_cast<unsigned char>(bad[1]));
  ASSERT_EQ(phrase->text(), "a" + first + second + "z");
  phrase->setFocus();
  phrase->end(false);
  QTest::keyClicks(phrase, " y");
  Click(kIdModify);
  Type(kIdCompEdit, "copy");
  Click(kIdAdd);

  ClickRow(0);
  phrase->setFocus();
  phrase->setCursorPosition(3);  // after "a" and the first stand-in, two UTF-16 units
  QTest::keyClick(phrase, Qt::Key_Backspace);
  EXPECT_EQ(phrase->text(), "a" + second + "z y");
  Click(kIdModify);
  Click(kIdSave);

  std::string saved = PhraseFile();
  EXPECT_TRUE(TakeLine(saved, "bad = a" + bad.substr(1) + "z y\r\n"));
  EXPECT_TRUE(TakeLine(saved, "copy = a" + bad + "z y\r\n"));
  EXPECT_EQ(saved, fixture);
  EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, StandInTest,
    testing::Values(StandInCase{"Utf8", "utf8.txt", TextEncoding::kUtf8, "\x80\xFF"},
                    StandInCase{"Gbk", "gbk.txt", TextEncoding::kGb18030, "\x80\xFF"},
                    StandInCase{"Big5", "big5.txt", TextEncoding::kBig5, "\xFE\xFF"}),
    CaseName());

// A stand-in takes the one byte it stands for: a box of 1000 of them is full, and one fewer
// leaves room for one byte of text.
TEST_F(MainDialogTest, AStandInCountsAsItsOneByteAgainstTheLimit) {
  OpenWithAmbiguousEncoding("bad = " + std::string(1000, '\xFF') + "\r\nnh = \xC4\xE3\xBA\xC3\r\n");
  ClickRow(0);
  QLineEdit* phrase = Edit(kIdPhraseEdit);
  QString standIns;
  for (int count = 0; count < 1000; ++count) standIns += StandIn(0xFF);
  ASSERT_EQ(phrase->text(), standIns);
  phrase->setFocus();
  phrase->end(false);
  QTest::keyClick(phrase, 'x');
  EXPECT_EQ(phrase->text(), standIns) << "no room";
  QTest::keyClick(phrase, Qt::Key_Backspace);
  QTest::keyClick(phrase, 'x');
  standIns.chop(2);
  EXPECT_EQ(phrase->text(), standIns + "x");
  Click(kIdModify);
  Click(kIdSave);
  EXPECT_EQ(PhraseFile(), "bad = " + std::string(999, '\xFF') + "x\r\nnh = \xC4\xE3\xBA\xC3\r\n");
  EXPECT_TRUE(messages.empty());
}

// A stand-in means a byte of the entry in the box: typed or pasted, it is refused, and one the
// box holds cannot be pasted a second time.
TEST_F(MainDialogTest, TypedOrPastedStandInsAreRefused) {
  OpenWithAmbiguousEncoding("bad = a\xFFz\r\nnh = \xE4\xBD\xA0\r\n");
  ClickRow(0);
  QLineEdit* phrase = Edit(kIdPhraseEdit);
  const QString filled = phrase->text();
  phrase->setFocus();
  phrase->end(false);
  QTest::sendKeyEvent(QTest::Click, phrase, Qt::Key_unknown, StandIn(0xFE), Qt::NoModifier);
  EXPECT_EQ(phrase->text(), filled);
  QGuiApplication::clipboard()->setText(StandIn(0xFF));
  QTest::keyClick(phrase, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(phrase->text(), filled);
  QTest::keyClick(phrase, 'y');
  EXPECT_EQ(phrase->text(), filled + "y") << "text of the encoding is still taken";
  EXPECT_TRUE(messages.empty());
}

// A character whose code is a stand-in's, valid in a UTF-8 file, shows as the stand-ins of
// its four bytes, so that it too comes back as it was after an edit.
TEST_F(MainDialogTest, ACharacterWithAStandInsCodeShowsAsItsBytes) {
  const std::string character = "\xF4\x8F\xBC\x80";  // U+10FF00
  OpenWith("odd = " + character + "\r\n");
  ClickRow(0);
  Edit(kIdPhraseEdit)->end(false);
  QTest::keyClicks(Edit(kIdPhraseEdit), "!");
  EXPECT_EQ(Edit(kIdPhraseEdit)->text(),
            StandIn(0xF4) + StandIn(0x8F) + StandIn(0xBC) + StandIn(0x80) + "!");
  Click(kIdModify);
  Click(kIdSave);
  EXPECT_EQ(PhraseFile(), "odd = " + character + "!\r\n");
}

// Only what the user typed or pasted must meet the rules for typed text: a row whose phrase
// holds a lone CR from the file is given back as it is by Modify and by Add under another
// comp, while an edited one is refused.
TEST_F(MainDialogTest, AnUntouchedPhraseWithALoneCrIsGivenBackAsItIs) {
  OpenWith("cr = a\rb\r\n");
  ClickRow(0);
  Click(kIdModify);
  Type(kIdCompEdit, "copy");
  Click(kIdAdd);
  EXPECT_TRUE(messages.empty());
  Click(kIdSave);
  EXPECT_EQ(PhraseFile(), "copy = a\rb\r\ncr = a\rb\r\n");

  ClickRow(1);
  Edit(kIdPhraseEdit)->end(false);
  QTest::keyClicks(Edit(kIdPhraseEdit), "c");
  Click(kIdModify);
  EXPECT_EQ(messages, std::vector<QString>{Message(kIdsPhraseNotKeepable)});
}

struct RefusalCase : NamedCase {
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
    CaseName());

struct LimitCase : NamedCase {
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
    CaseName());

}  // namespace
