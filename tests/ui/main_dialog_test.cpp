#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <cerrno>
#include <string>
#include <utility>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/named_case.h"
#include "tests/phrases/call_faults.h"
#include "tests/ui/main_dialog_fixture.h"

namespace {

TEST_F(MainDialogTest, StartsWithoutAFileShowingNoRowsAndNoMessage) {
  Open();
  EXPECT_EQ(List()->ItemCount(), 0);
  Type(kIdCompEdit, "ab");
  EXPECT_EQ(List()->SelectedItem(), -1);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainDialogTest, EnterAddsTheEntryAndSaveWritesTheFile) {
  Open();
  Type(kIdCompEdit, "abc");
  Type(kIdPhraseEdit, "alpha beta");
  QTest::keyClick(Edit(kIdPhraseEdit), Qt::Key_Return);
  Type(kIdCompEdit, "ab");
  Type(kIdPhraseEdit, "first");
  Click(kIdAdd);
  ASSERT_EQ(List()->ItemCount(), 2);
  EXPECT_EQ(Cell(0, 0), "ab");
  EXPECT_EQ(Cell(1, 1), "alpha beta");
  EXPECT_EQ(PhraseFile(), "") << "nothing is saved before Save";
  Click(kIdSave);
  EXPECT_EQ(PhraseFile(), "ab = first\r\nabc = alpha beta\r\n");
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainDialogTest, EnterInTheListPressesAddAndEscapeThereEndsTheDialog) {
  OpenWith(kSampleTable);
  Type(kIdCompEdit, "new");
  Type(kIdPhraseEdit, "entry");
  List()->setFocus();
  QTest::keyClick(List(), Qt::Key_Return);
  EXPECT_EQ(List()->ItemCount(), 4);
  Answer("Don't Save");
  QTest::keyClick(List(), Qt::Key_Escape);
  EXPECT_FALSE(dialog.Window()->isVisible());
  EXPECT_EQ(messages, std::vector<QString>{Message(kIdsSaveChanges)});
}

TEST_F(MainDialogTest, TypingStopsAtTheLongestCompAndPhraseAddTakes) {
  Open();
  Type(kIdCompEdit, QString(25, 'k'));
  Type(kIdPhraseEdit, QString(1200, 'p'));
  Click(kIdAdd);
  ASSERT_EQ(List()->ItemCount(), 1);
  EXPECT_EQ(Cell(0, 0), std::string(20, 'k'));
  EXPECT_EQ(Cell(0, 1), std::string(1000, 'p'));
}

struct RefusedAdd : NamedCase {
  const char* comp;
  const char* phrase;
  int message;
};

void PrintTo(const RefusedAdd& refused, std::ostream* out) {
  *out << refused.name;
}

class RefusedAddTest : public MainDialogTest, public testing::WithParamInterface<RefusedAdd> {};

TEST_P(RefusedAddTest, ShowsItsMessageAndChangesNothing) {
  OpenWith(kSampleTable);
  Type(kIdCompEdit, QString::fromUtf8(GetParam().comp));
  Type(kIdPhraseEdit, QString::fromUtf8(GetParam().phrase));
  Click(kIdAdd);
  EXPECT_EQ(messages, std::vector<QString>{Message(GetParam().message)});
  EXPECT_EQ(List()->ItemCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedAddTest,
    testing::Values(RefusedAdd{"EmptyComp", "", "phrase", kIdsInputMissing},
                    RefusedAdd{"EmptyPhrase", "new", "", kIdsInputMissing},
                    RefusedAdd{"CompWithADigit", "ab1", "phrase", kIdsInputError},
                    RefusedAdd{"CompWithACapital", "Abc", "phrase", kIdsInputError},
                    RefusedAdd{"CompStartingWithADot", ".ab", "phrase", kIdsInputError},
                    RefusedAdd{"CompWithABlank", "a b", "phrase", kIdsInputError},
                    RefusedAdd{"CompOfAnotherScript", "\xE4\xB8\xAD", "phrase", kIdsInputError}),
    CaseName());

struct PastedPhrase : NamedCase {
  const char* text;
  int message;  // the one that tells why
};

void PrintTo(const PastedPhrase& pasted, std::ostream* out) {
  *out << pasted.name;
}

// A phrase pasted with a line break or a Ctrl-Z would not come back from the file whole, one
// beginning with blanks would lose them.
class UnkeepablePhraseTest : public MainDialogTest,
                             public testing::WithParamInterface<PastedPhrase> {
 protected:
  void Paste(int editId, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    Edit(editId)->setFocus();
    Edit(editId)->selectAll();
    QTest::keyClick(Edit(editId), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Edit(editId)->text(), text) << "the box keeps what was pasted";
  }
};

TEST_P(UnkeepablePhraseTest, IsRefusedByAddAndModifyWithItsOwnMessage) {
  OpenWith(kSampleTable);
  Type(kIdCompEdit, "abc");
  Paste(kIdPhraseEdit, QString::fromLatin1(GetParam().text));
  Click(kIdModify);
  Type(kIdCompEdit, "new");
  Click(kIdAdd);
  EXPECT_EQ(messages, std::vector<QString>(2, Message(GetParam().message)));
  Click(kIdSave);
  EXPECT_EQ(PhraseFile(), kSampleTable);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, UnkeepablePhraseTest,
    testing::Values(PastedPhrase{"LineFeed", "x\nevil = injected", kIdsPhraseNotKeepable},
                    PastedPhrase{"CarriageReturn", "x\ry", kIdsPhraseNotKeepable},
                    PastedPhrase{"CtrlZ", "x\x1ay", kIdsPhraseNotKeepable},
                    PastedPhrase{"LeadingBlanks", "  two leading", kIdsPhraseBeginsWithBlank},
                    PastedPhrase{"LeadingTab", "\tx", kIdsPhraseBeginsWithBlank}),
    CaseName());

TEST_F(MainDialogTest, AddOfAPresentCompAsksAndCancelChangesNothing) {
  OpenWith(kSampleTable);
  Type(kIdCompEdit, "abc");
  Type(kIdPhraseEdit, "replaced");
  Answer("Cancel");
  Click(kIdAdd);
  EXPECT_EQ(messages, std::vector<QString>{Message(kIdsCompExists)});
  EXPECT_EQ(Cell(1, 1), "second");
}

TEST_F(MainDialogTest, AddOfAPresentCompAsksAndOkReplacesItsPhrase) {
  OpenWith(kSampleTable);
  Type(kIdCompEdit, "abc");
  Type(kIdPhraseEdit, "replaced");
  Answer("OK");
  Click(kIdAdd);
  EXPECT_EQ(messages, std::vector<QString>{Message(kIdsCompExists)});
  EXPECT_EQ(Cell(1, 1), "replaced");
  EXPECT_EQ(List()->ItemCount(), 3);
}

TEST_F(MainDialogTest, DelAndModifyOfAnAbsentCompShowMessage24) {
  OpenWith(kSampleTable);
  Type(kIdCompEdit, "nope");
  Type(kIdPhraseEdit, "x");
  Click(kIdDel);
  Click(kIdModify);
  Type(kIdCompEdit, "");
  Click(kIdDel);  // an empty comp is looked up like any other
  EXPECT_EQ(messages, std::vector<QString>(3, Message(kIdsCompNotFound)));
  EXPECT_EQ(List()->ItemCount(), 3);
}

TEST_F(MainDialogTest, AnEmptyCompFromTheFileIsSelectedByAnEmptyBoxAndDelRemovesIt) {
  OpenWith("= blank\r\nab = first\r\n");
  Type(kIdCompEdit, "ab");
  ASSERT_EQ(List()->SelectedItem(), 1);
  Type(kIdCompEdit, "");
  EXPECT_EQ(List()->SelectedItem(), 0);
  Click(kIdDel);
  ASSERT_EQ(List()->ItemCount(), 1);
  EXPECT_EQ(Cell(0, 0), "ab");
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainDialogTest, DelRemovesThePresentComp) {
  OpenWith(kSampleTable);
  Type(kIdCompEdit, "abc");
  Click(kIdDel);
  ASSERT_EQ(List()->ItemCount(), 2);
  EXPECT_EQ(Cell(1, 0), "xyz");
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainDialogTest, ModifyWithAnEmptyPhraseEmptiesTheEntry) {
  OpenWith(kSampleTable);
  Type(kIdCompEdit, "xyz");
  Type(kIdPhraseEdit, "");
  Click(kIdModify);
  EXPECT_EQ(Cell(2, 1), "");
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainDialogTest, ModifyOfACompTheTableRefusesShowsMessage23) {
  OpenWith(kSampleTable);
  Type(kIdCompEdit, "Abc");
  Type(kIdPhraseEdit, "x");
  Click(kIdModify);
  EXPECT_EQ(messages, std::vector<QString>{Message(kIdsInputError)});
}

TEST_F(MainDialogTest, RemoveAllThenEscapeAndDontSaveLeavesTheFileAsItWas) {
  OpenWith(kSampleTable);
  Click(kIdRemoveAll);
  EXPECT_EQ(List()->ItemCount(), 0);
  Answer("Don't Save");
  QTest::keyClick(Edit(kIdCompEdit), Qt::Key_Escape);
  EXPECT_FALSE(dialog.Window()->isVisible());
  EXPECT_EQ(PhraseFile(), kSampleTable);
  EXPECT_EQ(messages, std::vector<QString>{Message(kIdsSaveChanges)});
}

TEST_F(MainDialogTest, AFailedSaveIsTold) {
  // A directory where the file should be: it can be neither read nor replaced.
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(application.PhraseFilePath())));
  Open();
  Type(kIdCompEdit, "abc");
  Type(kIdPhraseEdit, "alpha");
  Click(kIdAdd);
  Click(kIdSave);
  EXPECT_EQ(messages,
            std::vector<QString>{
                Message(kIdsSaveFailedBecause).replace("%1", Message(kIdsReasonNotARegularFile))});
}

// The phrase file's name is a link that another user put in a sticky directory open to all:
// it is neither read nor written through, and both are told with the reason.
TEST_F(MainDialogTest, APlantedLinkIsToldAtStartAndRefusedBySave) {
  const passwd* nobody = getpwnam("nobody");
  if (geteuid() != 0 || nobody == nullptr) GTEST_SKIP() << "giving a link away needs root";
  const std::string real = application.Directory() + "/real.txt";
  std::ofstream(real, std::ios::binary) << kSampleTable;
  const std::string link = application.PhraseFilePath();
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  ASSERT_EQ(lchown(link.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  ASSERT_EQ(chmod(application.Directory().c_str(), 01777), 0);
  Open();
  EXPECT_EQ(List()->ItemCount(), 0);
  Type(kIdCompEdit, "new");
  Type(kIdPhraseEdit, "entry");
  Click(kIdAdd);
  Click(kIdSave);
  const QString reason = Message(kIdsReasonLinkNotFollowed);
  EXPECT_EQ(messages, (std::vector<QString>{Message(kIdsFileUnreadable).replace("%1", reason),
                                            Message(kIdsSaveOverUnreadableFile),
                                            Message(kIdsSaveFailedBecause).replace("%1", reason)}));
  std::ifstream file(real, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), kSampleTable);
}

// A file with a second name is written in place; when its old contents cannot be put back
// either, the message says where their copy is.
TEST_F(MainDialogTest, AFailedSaveThatKeepsACopySaysWhere) {
  OpenWith(kSampleTable);
  const std::string second = application.Directory() + "/second.txt";
  ASSERT_EQ(link(application.PhraseFilePath().c_str(), second.c_str()), 0);
  Type(kIdCompEdit, "new");
  Type(kIdPhraseEdit, "entry");
  Click(kIdAdd);
  {
    // The copy is written, then every write fails: the new contents and the restoring.
    CallFault fault(FaultyCall::kPwrite, 2, EIO, true);
    Click(kIdSave);
  }
  const QStringList copies =
      QDir(QString::fromStdString(application.Directory())).entryList({"tarnel-old-contents-*"});
  ASSERT_EQ(copies.size(), 1);
  const QString copy = QString::fromStdString(application.Directory()) + "/" + copies[0];
  EXPECT_EQ(messages, std::vector<QString>{Message(kIdsOldContentsKept).replace("%1", copy)});
}

TEST_F(MainDialogTest, TypingSelectsTheExactMatchAndLeavesThePhraseBoxAlone) {
  OpenWith(kSampleTable);
  Type(kIdPhraseEdit, "mine");
  Type(kIdCompEdit, "a");
  EXPECT_EQ(List()->SelectedItem(), -1) << "a prefix selects nothing";
  QTest::keyClicks(Edit(kIdCompEdit), "b");
  EXPECT_EQ(List()->SelectedItem(), 0);
  QTest::keyClicks(Edit(kIdCompEdit), "c");
  EXPECT_EQ(List()->SelectedItem(), 1);
  QTest::keyClicks(Edit(kIdCompEdit), "d");
  EXPECT_EQ(List()->SelectedItem(), 1) << "no match keeps the selection";
  Type(kIdCompEdit, "XYZ");
  EXPECT_EQ(List()->SelectedItem(), 1) << "capitals match nothing";
  EXPECT_EQ(Edit(kIdPhraseEdit)->text(), QStringLiteral("mine"));
}

TEST_F(MainDialogTest, TypingAFarCompScrollsItsRowWhollyIntoView) {
  std::string content;
  for (char first = 'a'; first <= 'z'; ++first) {
    for (char second = 'a'; second <= 'j'; ++second) {
      content += std::string{first, second} + " = phrase\r\n";
    }
  }
  OpenWith(content);
  Type(kIdCompEdit, "tc");  // row 19 * 10 + 2
  ASSERT_EQ(List()->SelectedItem(), 192);
  const QRect row = List()->ItemRect(192);
  EXPECT_GE(row.top(), 0);
  EXPECT_LE(row.bottom(), List()->viewport()->height() - 1);
}

TEST_F(MainDialogTest, ClickingARowFillsBothBoxesWithoutStartingASearch) {
  OpenWith(kSampleTable);
  ClickRow(0);
  ClickRow(2);
  EXPECT_EQ(Edit(kIdCompEdit)->text(), QStringLiteral("xyz"));
  EXPECT_EQ(Edit(kIdPhraseEdit)->text(), QStringLiteral("third"));
  EXPECT_EQ(List()->SelectedItem(), 2);
  EXPECT_EQ(List()->SelectionMark(), -1) << "only a search sets the selection mark";
}

TEST_F(MainDialogTest, ClickingTheRowATypedCompSelectedFillsTheBoxes) {
  OpenWith(kSampleTable);
  Type(kIdPhraseEdit, "mine");
  Type(kIdCompEdit, "abc");
  ASSERT_EQ(List()->SelectedItem(), 1);
  ClickRow(1);
  EXPECT_EQ(Edit(kIdPhraseEdit)->text(), QStringLiteral("second"));
}

TEST_F(MainDialogTest, ClickingBelowTheLastRowClearsTheSelectionAndKeepsTheBoxes) {
  OpenWith(kSampleTable);
  ClickRow(2);
  ClickRow(3);
  EXPECT_EQ(List()->SelectedItem(), -1);
  EXPECT_EQ(Edit(kIdCompEdit)->text(), QStringLiteral("xyz"));
  EXPECT_EQ(Edit(kIdPhraseEdit)->text(), QStringLiteral("third"));
}

TEST_F(MainDialogTest, ArrowKeysMoveOnFromTheClickedRowNotFromATypedSelection) {
  OpenWith(kSampleTable);
  ClickRow(0);
  Type(kIdCompEdit, "xyz");
  ASSERT_EQ(List()->SelectedItem(), 2);
  List()->setFocus();
  QTest::keyClick(List(), Qt::Key_Down);
  EXPECT_EQ(List()->SelectedItem(), 1);
  EXPECT_EQ(Edit(kIdCompEdit)->text(), QStringLiteral("abc"));
}

TEST_F(MainDialogTest, ArrowKeysInTheListMoveTheSelectionAndFillTheBoxes) {
  OpenWith(kSampleTable);
  ClickRow(0);
  QTest::keyClick(List(), Qt::Key_Down);
  QTest::keyClick(List(), Qt::Key_Down);
  EXPECT_EQ(List()->SelectedItem(), 2);
  EXPECT_EQ(Edit(kIdCompEdit)->text(), QStringLiteral("xyz"));
  QTest::keyClick(List(), Qt::Key_Up);
  EXPECT_EQ(Edit(kIdPhraseEdit)->text(), QStringLiteral("second"));
}

TEST_F(MainDialogTest, ATextRequestGetsAsMuchAsItsBufferHolds) {
  OpenWith("long = " + std::string(1000, 'p') + "\r\n");
  char text[260];
  EXPECT_EQ(List()->GetItemText(0, 1, text, sizeof text), 259);
  EXPECT_EQ(std::string(text), std::string(259, 'p'));
}

// A comp is letters typed as they are: with the comp box focused, an input method asked as
// the desktop's input contexts ask finds it switched off and hinted Latin and lowercase,
// while the phrase box takes Chinese through it as before.
TEST_F(MainDialogTest, TheCompBoxSwitchesTheInputMethodOffAndThePhraseBoxKeepsIt) {
  Open();
  const auto focusedQuery = [](QWidget* edit) {
    edit->setFocus();
    QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImHints);
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &query);
    return std::pair(query.value(Qt::ImEnabled).toBool(),
                     Qt::InputMethodHints(query.value(Qt::ImHints).toInt()));
  };
  const auto [compTakesInputMethod, compHints] = focusedQuery(Edit(kIdCompEdit));
  EXPECT_FALSE(compTakesInputMethod);
  EXPECT_TRUE(compHints.testFlag(Qt::ImhLatinOnly));
  EXPECT_TRUE(compHints.testFlag(Qt::ImhPreferLowercase));
  const auto [phraseTakesInputMethod, phraseHints] = focusedQuery(Edit(kIdPhraseEdit));
  EXPECT_TRUE(phraseTakesInputMethod);
  EXPECT_FALSE(phraseHints.testFlag(Qt::ImhLatinOnly));
}

}  // namespace
