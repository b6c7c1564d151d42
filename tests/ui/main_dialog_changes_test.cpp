// What the list shows after each change, undo and redo of the table's changes, and the
// question that closing with unsaved changes asks.

#include <gtest/gtest.h>

#include <QDir>
#include <QScrollBar>
#include <string>
#include <vector>

#include "tests/named_case.h"
#include "tests/ui/main_dialog_fixture.h"

namespace {

class ChangesTest : public MainDialogTest {
 protected:
  // Every row as "comp=phrase", separated by blanks.
  std::string Rows() {
    std::string rows;
    for (int row = 0; row < List()->ItemCount(); ++row) {
      if (row > 0) rows += ' ';
      rows += Cell(row, 0) + "=" + Cell(row, 1);
    }
    return rows;
  }
  // The selected row's comp, or "none".
  std::string Selected() {
    const int row = List()->SelectedItem();
    return row < 0 ? "none" : Cell(row, 0);
  }
  std::string Boxes() {
    return (Edit(kIdCompEdit)->text() + "=" + Edit(kIdPhraseEdit)->text()).toStdString();
  }
  bool SelectedRowIsInView() {
    const QRect row = List()->ItemRect(List()->SelectedItem());
    return row.top() >= 0 && row.bottom() < List()->viewport()->height();
  }

  void Enter(const char* comp, const char* phrase) {
    Type(kIdCompEdit, QString::fromUtf8(comp));
    Type(kIdPhraseEdit, QString::fromUtf8(phrase));
  }
  // A key pressed with the focus in the list, where the table's keys act.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    List()->setFocus();
    QTest::keyClick(List(), key, modifiers);
  }
  void Undo() { Key(Qt::Key_Z, Qt::ControlModifier); }
  void Redo() { Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
  void Escape() { QTest::keyClick(List(), Qt::Key_Escape); }
  bool IsOpen() { return dialog.Window()->isVisible(); }
};

// 260 entries "aa" to "zj", so that most rows are out of view.
std::string LongSample() {
  std::string content;
  for (char first = 'a'; first <= 'z'; ++first) {
    for (char second = 'a'; second <= 'j'; ++second) {
      content += std::string{first, second} + " = phrase\r\n";
    }
  }
  return content;
}

TEST_F(ChangesTest, AddSelectsTheEntryAddedInViewAndInTheBoxes) {
  OpenWith(LongSample());
  ClickRow(0);
  Enter("zz", "last");
  Click(kIdAdd);
  EXPECT_EQ(List()->SelectedItem(), 260);
  EXPECT_TRUE(SelectedRowIsInView());
  EXPECT_EQ(Boxes(), "zz=last");
}

TEST_F(ChangesTest, TheModifyAfterTheQuestionSelectsTheEntryInView) {
  OpenWith(LongSample());
  Enter("tc", "changed");
  List()->verticalScrollBar()->setValue(0);
  Answer("OK");
  Click(kIdAdd);
  EXPECT_EQ(messages, std::vector<QString>{Message(kIdsCompExists)});
  EXPECT_EQ(Selected(), "tc");
  EXPECT_TRUE(SelectedRowIsInView());
  EXPECT_EQ(Boxes(), "tc=changed");
}

TEST_F(ChangesTest, DelAndRemoveAllLeaveNoRowSelectedAndTheBoxesAsTheyWere) {
  OpenWith(kSampleTable);
  ClickRow(1);
  Click(kIdDel);
  EXPECT_EQ(Rows(), "ab=first xyz=third");
  EXPECT_EQ(Selected(), "none") << "the row below must not inherit the selection";
  EXPECT_EQ(Boxes(), "abc=second");
  ClickRow(1);
  Click(kIdRemoveAll);
  EXPECT_EQ(Selected(), "none");
  EXPECT_EQ(Boxes(), "xyz=third");
}

TEST_F(ChangesTest, TheDeleteKeyInTheListRemovesTheSelectedEntryAsDelDoes) {
  OpenWith(kSampleTable);
  ClickRow(1);
  Type(kIdCompEdit, "nothing");  // matches no entry, so the selection stays
  Key(Qt::Key_Delete);
  EXPECT_EQ(Rows(), "ab=first xyz=third");
  EXPECT_EQ(Selected(), "none");
  Key(Qt::Key_Delete);  // no row selected: nothing to remove, nothing to say
  EXPECT_EQ(Rows(), "ab=first xyz=third");
  EXPECT_TRUE(messages.empty());
}

// The comp rule is for typed text: a comp the file gave that breaks it is removed all the
// same, by the button and by the key, and comes back with its undo.
class DotCompTest : public ChangesTest, public testing::WithParamInterface<bool> {};

TEST_P(DotCompTest, IsRemovedAndUndoBringsItBack) {
  const bool byKey = GetParam();
  OpenWith(".dot = d\r\nab = first\r\n");
  ClickRow(0);
  ASSERT_EQ(Boxes(), ".dot=d");
  if (byKey) {
    Key(Qt::Key_Delete);
  } else {
    Click(kIdDel);
  }
  EXPECT_EQ(Rows(), "ab=first");
  EXPECT_TRUE(messages.empty());
  Undo();
  EXPECT_EQ(Rows(), ".dot=d ab=first");
  EXPECT_EQ(Selected(), ".dot");
}

INSTANTIATE_TEST_SUITE_P(ByDelAndByTheDeleteKey, DotCompTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "DeleteKey" : "Del");
                         });

TEST_F(ChangesTest, TheDeleteKeyInABoxEditsTheBox) {
  OpenWith(kSampleTable);
  ClickRow(1);
  Edit(kIdCompEdit)->setFocus();
  Edit(kIdCompEdit)->setCursorPosition(0);
  QTest::keyClick(Edit(kIdCompEdit), Qt::Key_Delete);
  EXPECT_EQ(Edit(kIdCompEdit)->text(), QStringLiteral("bc"));
  EXPECT_EQ(Rows(), kSampleTableRows);
}

TEST_F(ChangesTest, CtrlSSavesFromAnywhere) {
  OpenWith(kSampleTable);
  Enter("new", "entry");
  Click(kIdAdd);
  QTest::keyClick(Edit(kIdPhraseEdit), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(PhraseFile(), "ab = first\r\nabc = second\r\nnew = entry\r\nxyz = third\r\n");
  EXPECT_TRUE(messages.empty());
}

enum class Change { kAdd, kModify, kModifyAfterQuestion, kDel, kDeleteKey, kRemoveAll };

struct UndoCase : NamedCase {
  Change change;
  const char* rowsAfter;
  const char* selectedAfterUndo;  // the entry concerned, or "none" when it is not there
  const char* selectedAfterRedo;
};

void PrintTo(const UndoCase& undoCase, std::ostream* out) {
  *out << undoCase.name;
}

class UndoTest : public ChangesTest, public testing::WithParamInterface<UndoCase> {
 protected:
  void Make(Change change) {
    switch (change) {
      case Change::kAdd:
        Enter("new", "entry");
        Click(kIdAdd);
        break;
      case Change::kModify:
        Enter("abc", "changed");
        Click(kIdModify);
        break;
      case Change::kModifyAfterQuestion:
        Enter("abc", "changed");
        Answer("OK");
        Click(kIdAdd);
        break;
      case Change::kDel:
        Enter("abc", "");
        Click(kIdDel);
        break;
      case Change::kDeleteKey:
        ClickRow(1);
        Key(Qt::Key_Delete);
        break;
      case Change::kRemoveAll:
        Click(kIdRemoveAll);
        break;
    }
  }
};

TEST_P(UndoTest, UndoRestoresTheStateBeforeAndBothRedoKeysTheStateAfter) {
  const UndoCase& undoCase = GetParam();
  OpenWith(kSampleTable);
  Make(undoCase.change);
  ASSERT_EQ(Rows(), undoCase.rowsAfter);

  Undo();
  EXPECT_EQ(Rows(), kSampleTableRows);
  EXPECT_EQ(Selected(), undoCase.selectedAfterUndo);
  Undo();  // back at the state after Load: nothing more to undo
  EXPECT_EQ(Rows(), kSampleTableRows);

  Redo();
  EXPECT_EQ(Rows(), undoCase.rowsAfter);
  EXPECT_EQ(Selected(), undoCase.selectedAfterRedo);
  Undo();
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Rows(), undoCase.rowsAfter);
  Redo();  // nothing more to redo
  EXPECT_EQ(Rows(), undoCase.rowsAfter);
  if (std::string(undoCase.selectedAfterRedo) != "none") {
    EXPECT_EQ(Boxes().substr(0, Selected().size()), Selected()) << "the boxes show the entry";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UndoTest,
    testing::Values(
        UndoCase{"Add", Change::kAdd, "ab=first abc=second new=entry xyz=third", "none", "new"},
        UndoCase{"Modify", Change::kModify, "ab=first abc=changed xyz=third", "abc", "abc"},
        UndoCase{"ModifyAfterQuestion22", Change::kModifyAfterQuestion,
                 "ab=first abc=changed xyz=third", "abc", "abc"},
        UndoCase{"Del", Change::kDel, "ab=first xyz=third", "abc", "none"},
        UndoCase{"DeleteKey", Change::kDeleteKey, "ab=first xyz=third", "abc", "none"},
        UndoCase{"RemoveAll", Change::kRemoveAll, "", "none", "none"}),
    CaseName());

TEST_F(ChangesTest, UndoGoesBackOneChangeAtATimeAndANewChangeDropsWhatWasUndone) {
  OpenWith(kSampleTable);
  Enter("one", "1");
  Click(kIdAdd);
  Enter("two", "2");
  Click(kIdAdd);
  Click(kIdRemoveAll);
  Undo();
  EXPECT_EQ(Rows(), "ab=first abc=second one=1 two=2 xyz=third");
  Undo();
  EXPECT_EQ(Rows(), "ab=first abc=second one=1 xyz=third");
  Enter("three", "3");
  Click(kIdAdd);
  Redo();  // the undone Add of "two" and RemoveAll are gone
  EXPECT_EQ(Rows(), "ab=first abc=second one=1 three=3 xyz=third");
  Undo();
  Undo();
  EXPECT_EQ(Rows(), kSampleTableRows);
}

TEST_F(ChangesTest, InABoxTheUndoKeysAreTheBoxsOwnAndOnAButtonTheTables) {
  OpenWith(kSampleTable);
  Enter("new", "entry");
  Click(kIdAdd);
  QLineEdit* phrase = Edit(kIdPhraseEdit);
  phrase->setFocus();
  phrase->end(false);
  QTest::keyClicks(phrase, "s");
  for (const QKeyCombination key :
       {Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y}) {
    QTest::keyClick(phrase, key.key(), key.keyboardModifiers());
  }
  EXPECT_EQ(Rows(), "ab=first abc=second new=entry xyz=third") << "the table is untouched";
  EXPECT_EQ(phrase->text(), QStringLiteral("entrys")) << "undone and redone in the box";

  Control(kIdDel)->setFocus();
  QTest::keyClick(Control(kIdDel), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Rows(), kSampleTableRows);
}

// Closing with changes asks; the three answers, a failed Save behind Save, and closing
// without changes.
enum class Closing { kEscape, kCloseBox };

struct CloseCase : NamedCase {
  bool change;
  const char* answer;  // null when no question may come
  Closing closing;
  bool closes;
  bool saved;
};

void PrintTo(const CloseCase& closeCase, std::ostream* out) {
  *out << closeCase.name;
}

class CloseTest : public ChangesTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, AsksWhenChangesAreNotSavedAndKeepsTheWindowUnlessTheyAreSafe) {
  const CloseCase& closeCase = GetParam();
  OpenWith(kSampleTable);
  if (closeCase.change) {
    Enter("new", "entry");
    Click(kIdAdd);
  }
  if (closeCase.answer != nullptr) Answer(closeCase.answer);
  if (closeCase.closing == Closing::kEscape) {
    Escape();
  } else {
    dialog.Window()->close();
  }
  EXPECT_EQ(IsOpen(), !closeCase.closes);
  std::vector<QString> expected;
  if (closeCase.answer != nullptr) expected.push_back(Message(kIdsSaveChanges));
  EXPECT_EQ(messages, expected);
  EXPECT_EQ(PhraseFile(), closeCase.saved
                              ? "ab = first\r\nabc = second\r\nnew = entry\r\nxyz = third\r\n"
                              : kSampleTable);
  EXPECT_EQ(List()->ItemCount(), closeCase.change ? 4 : 3) << "the changes are kept";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloseTest,
    testing::Values(CloseCase{"NothingChanged", false, nullptr, Closing::kEscape, true, false},
                    CloseCase{"Save", true, "Save", Closing::kEscape, true, true},
                    CloseCase{"DontSave", true, "Don't Save", Closing::kEscape, true, false},
                    CloseCase{"Cancel", true, "Cancel", Closing::kEscape, false, false},
                    CloseCase{"CloseBoxSave", true, "Save", Closing::kCloseBox, true, true},
                    CloseCase{"CloseBoxCancel", true, "Cancel", Closing::kCloseBox, false, false}),
    CaseName());

TEST_F(ChangesTest, AFailedSaveBehindTheQuestionKeepsTheWindowOpen) {
  // A directory where the file should be: it can be neither read nor replaced.
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(application.PhraseFilePath())));
  Open();
  Enter("new", "entry");
  Click(kIdAdd);
  Answer("Save");
  Escape();
  EXPECT_EQ(messages,
            (std::vector<QString>{
                Message(kIdsSaveChanges),
                Message(kIdsSaveFailedBecause).replace("%1", Message(kIdsReasonNotARegularFile))}));
  EXPECT_TRUE(IsOpen());
  EXPECT_EQ(Rows(), "new=entry");
}

TEST_F(ChangesTest, TheStateLastSavedOrLoadedNeedsNoQuestion) {
  OpenWith(kSampleTable);
  Enter("new", "entry");
  Click(kIdAdd);
  Undo();  // back at the state loaded
  Escape();
  EXPECT_FALSE(IsOpen());
  EXPECT_TRUE(messages.empty());
}

TEST_F(ChangesTest, UndoAwayFromTheSavedStateAsksAndRedoBackDoesNot) {
  OpenWith(kSampleTable);
  Enter("new", "entry");
  Click(kIdAdd);
  Click(kIdSave);
  Undo();
  Answer("Cancel");
  Escape();
  ASSERT_TRUE(IsOpen());
  Redo();
  Escape();
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(messages, std::vector<QString>{Message(kIdsSaveChanges)});
}

TEST_F(ChangesTest, ASavedStateOnADroppedBranchIsNeverTakenForTheTable) {
  OpenWith(kSampleTable);
  Enter("new", "entry");
  Click(kIdAdd);
  Click(kIdSave);
  Undo();
  Enter("other", "entry");
  Click(kIdAdd);  // as many changes since Load as when saved, but others
  Answer("Cancel");
  Escape();
  Undo();  // the table is as loaded, but the file holds "new"
  Answer("Cancel");
  Escape();
  EXPECT_TRUE(IsOpen());
  EXPECT_EQ(messages, std::vector<QString>(2, Message(kIdsSaveChanges)));
}

}  // namespace
