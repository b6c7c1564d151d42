#include <gtest/gtest.h>

#include <QAbstractButton>
#include <string>
#include <vector>

#include "tests/phrases/scoped_locale.h"
#include "tests/ui/encoding_fixtures.h"
#include "tests/ui/main_dialog_fixture.h"

namespace {

using std::string_literals::operator""s;

// "請問" in Big5, which GB18030 reads as "叫拜".
const std::string kShortBig5 = "a = \xBD\xD0\xB0\xDD\r\n";

class FileReadingTest : public MainDialogTest {
 protected:
  QString EncodingShown() { return static_cast<QAbstractButton*>(Control(kIdEncoding))->text(); }
  void ChooseReadingByKey() { QTest::keyClick(List(), Qt::Key_E, Qt::ControlModifier); }
};

struct StartCase {
  const char* name;
  std::string file;
  const char* locale;
  const char* encoding;  // the one shown
  bool ambiguous;
  const char* phrase;  // of the first row, as the phrase box shows it
};

void PrintTo(const StartCase& c, std::ostream* out) {
  *out << c.name;
}

class StartTest : public FileReadingTest, public testing::WithParamInterface<StartCase> {};

// The dialog shows the encoding it reads the file in, and says at start when the bytes left
// it open.
TEST_P(StartTest, ShowsTheEncodingAndTellsAnAmbiguousOne) {
  const StartCase& c = GetParam();
  ScopedLocale locale(c.locale);
  OpenWith(c.file);
  EXPECT_EQ(EncodingShown(), QString::fromUtf8(c.encoding));
  if (c.ambiguous) {
    EXPECT_EQ(messages,
              std::vector<QString>{Message(kIdsReadingAmbiguous).replace("%1", c.encoding)});
  } else {
    EXPECT_TRUE(messages.empty());
  }
  ClickRow(0);
  EXPECT_EQ(Edit(kIdPhraseEdit)->text(), QString::fromUtf8(c.phrase));
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartTest,
    testing::Values(
        StartCase{"MixedUtf8InAChinaLocale", ReadFixture("mixed-utf8.txt"), "zh_CN.UTF-8", "UTF-8",
                  false, "你好"},
        StartCase{"MixedUtf8InATaiwanLocale", ReadFixture("mixed-utf8.txt"), "zh_TW.UTF-8", "UTF-8",
                  false, "你好"},
        StartCase{"MixedUtf8WithoutALocale", ReadFixture("mixed-utf8.txt"), "C.UTF-8", "UTF-8",
                  false, "你好"},
        StartCase{"ShortBig5InATaiwanLocale", kShortBig5, "zh_TW.UTF-8", "Big5", true, "請問"},
        StartCase{"ShortBig5InAChinaLocale", kShortBig5, "zh_CN.UTF-8", "GB18030", true, "叫拜"},
        // "谢谢" in GBK, which is valid UTF-8 too ("лл").
        StartCase{"GbkThatIsValidUtf8", "a = \xD0\xBB\xD0\xBB\r\n", "C.UTF-8", "GB18030", true,
                  "谢谢"},
        StartCase{"LongBig5InAChinaLocale", ReadFixture("big5.txt"), "zh_CN.UTF-8", "Big5", false,
                  "北京市海淀區中關村大街"}),
    [](const auto& info) { return std::string(info.param.name); });

// The button and Ctrl+E read the same bytes in another encoding; the file stays as it is until
// Save, which writes what is typed in the encoding chosen.
TEST_F(FileReadingTest, AnotherReadingOfTheSameBytes) {
  ScopedLocale locale("zh_CN.UTF-8");
  OpenWith(kShortBig5);
  ClickRow(0);
  ASSERT_EQ(Edit(kIdPhraseEdit)->text(), QStringLiteral("叫拜"));

  Answer("Cancel");
  Click(kIdEncoding);
  EXPECT_EQ(messages.back(), Message(kIdsChooseReading).replace("%1", "GB18030"));
  EXPECT_EQ(EncodingShown(), QStringLiteral("GB18030"));

  Answer("Big5");
  ChooseReadingByKey();
  EXPECT_EQ(messages.size(), 3u);
  EXPECT_EQ(EncodingShown(), QStringLiteral("Big5"));
  EXPECT_EQ(Edit(kIdPhraseEdit)->text(), QStringLiteral("請問"));
  EXPECT_EQ(PhraseFile(), kShortBig5);

  // Modify of the untouched entry gives back its bytes; what is typed goes in Big5.
  Click(kIdModify);
  Type(kIdCompEdit, "nh");
  Type(kIdPhraseEdit, QStringLiteral("你好"));
  Click(kIdAdd);
  Click(kIdSave);
  EXPECT_EQ(PhraseFile(), kShortBig5 + "nh = \xA7\x41\xA6\x6E\r\n");

  // What was typed is Big5 now: no other reading is offered.
  ChooseReadingByKey();
  EXPECT_EQ(messages.back(), Message(kIdsReadingFixed).replace("%1", "Big5"));
  EXPECT_EQ(EncodingShown(), QStringLiteral("Big5"));
}

// Entries typed and not saved hold the bytes of the reading they were typed in.
TEST_F(FileReadingTest, NoOtherReadingAfterAChange) {
  ScopedLocale locale("zh_TW.UTF-8");
  OpenWith(kShortBig5);
  Type(kIdCompEdit, "nh");
  Type(kIdPhraseEdit, QStringLiteral("你好"));
  Click(kIdAdd);
  Click(kIdEncoding);
  EXPECT_EQ(messages.back(), Message(kIdsReadingFixed).replace("%1", "Big5"));
  EXPECT_EQ(EncodingShown(), QStringLiteral("Big5"));
}

class Utf16Test : public FileReadingTest, public testing::WithParamInterface<std::string> {};

// A file in UTF-16 is told at start, shows no entry, and is replaced only after a question.
TEST_P(Utf16Test, IsToldAndAskedAboutBeforeASave) {
  const std::string& file = GetParam();
  OpenWith(file);
  EXPECT_EQ(messages, std::vector<QString>{Message(kIdsFileInUtf16)});
  EXPECT_EQ(List()->ItemCount(), 0);
  Type(kIdCompEdit, "ab");
  Type(kIdPhraseEdit, "cd");
  Click(kIdAdd);
  Answer("Cancel");
  Click(kIdSave);
  EXPECT_EQ(messages.back(), Message(kIdsSaveOverUtf16File));
  EXPECT_EQ(PhraseFile(), file);
  Click(kIdSave);
  EXPECT_EQ(messages.size(), 3u);
  EXPECT_EQ(PhraseFile(), "ab = cd\r\n");
}

// "nh = 你好" with a little-endian byte-order mark, and big-endian without one.
INSTANTIATE_TEST_SUITE_P(ByteOrders, Utf16Test,
                         testing::Values("\xFF\xFEn\0h\0 \0=\0 \0`O}Y\r\0\n\0"s,
                                         "\0n\0h\0 \0=\0 O`Y}\0\r\0\n"s));

}  // namespace
