// Bytes that begin no character of the file's encoding, shown as the Qt backend's stand-ins:
// characters of a private range that give back their bytes.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <string>

#include "phrases/text_encoding.h"
#include "platform/qt/text_conversion.h"
#include "tests/named_case.h"
#include "tests/ui/encoding_fixtures.h"
#include "tests/ui/main_dialog_fixture.h"

namespace {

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

}  // namespace
