// What the list shows after each change, undo and redo of the table's changes, and the
// question that closing with unsaved changes asks.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/named_case.h"
#include "tests/ui/driven_dialog_test.h"

namespace {

using ui_driver::kCtrl;
using ui_driver::Key;
using ui_driver::kShift;

class ChangesTest : public DrivenDialogTest {
 protected:
  // The selected row's comp, or "none".
  std::string Selected() {
    // SelectedRow is negative when nothing is selected, and Cell must not be asked for such a row.
    const int row = SelectedRow();
    return row < 0 ? "none" : Cell(row, 0);
  }
  bool SelectedRowIsInView() { return Main().RowWhollyInView(kIdPhraseList, SelectedRow()); }

  void Enter(const char* comp, const char* phrase) {
    Type(kIdCompEdit, comp);
    Type(kIdPhraseEdit, phrase);
  }
  void Escape() { PressInList(Key::kEscape); }
  bool IsOpen() { return Main().IsShown(); }
};

// 260 entries "aa" to "zj", so that most rows are out of view.
std::string LongSample() {
  std::string content;
  // The entries are made in sorted order, so an entry's row follows from its letters: "tc" is 19 *
  // 10 + 2 = row 192.
  for (char first = 'a'; first <= 'z'; ++first) {
    for (char second = 'a'; second <= 'j'; ++second) {
      // The braces make a string of the two characters; with parentheses the first one would be
      // taken as a repeat count.
      content += std::string{first, second} + " = phrase\r\n";
    }
  }
  return content;
}

TEST_F(ChangesTest, AddSelectsTheEntryAddedInViewAndInTheBoxes) {
  OpenWith(LongSample());
  // Starts with the selection at the other end of the list, so that both the selection and the
  // view have to move.
  ClickRow(0);
  Enter("zz", "last");
  Click(kIdAdd);
  // The sample fills rows 0 to 259 and "zz" sorts after its last entry, "zj", so the new entry is
  // row 260.
  EXPECT_EQ(SelectedRow(), 260);
  EXPECT_TRUE(SelectedRowIsInView());
  EXPECT_EQ(Boxes(), "zz=last");
}

TEST_F(ChangesTest, TheModifyAfterTheQuestionSelectsTheEntryInView) {
  OpenWith(LongSample());
  Enter("tc", "changed");
  // Scrolls row 192, where "tc" is, out of view again, so that finding it in view at the end is
  // the work of the modify and not of the typing before it.
  Main().ScrollIntoView(kIdPhraseList, 0);
  // Queued before the click, because the question opens and has to be answered while Click is
  // still running.
  Answer("OK");
  Click(kIdAdd);
  EXPECT_EQ(Messages(), std::vector<std::string>{Message(kIdsCompExists)});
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
  // Row 1 is now "xyz", which moved up when "abc" went. Clicking it changes the boxes, so the last
  // check cannot pass on what the first half left in them.
  ClickRow(1);
  Click(kIdRemoveAll);
  EXPECT_EQ(Selected(), "none");
  EXPECT_EQ(Boxes(), "xyz=third");
}

TEST_F(ChangesTest, TheDeleteKeyInTheListRemovesTheSelectedEntryAsDelDoes) {
  OpenWith(kSampleTable);
  ClickRow(1);
  // The box now names no entry while row 1 stays selected, so the key must go by the selected row
  // and not by the comp box.
  Type(kIdCompEdit, "nothing");  // matches no entry, so the selection stays
  PressInList(Key::kDelete);
  EXPECT_EQ(Rows(), "ab=first xyz=third");
  EXPECT_EQ(Selected(), "none");
  PressInList(Key::kDelete);  // no row selected: nothing to remove, nothing to say
  EXPECT_EQ(Rows(), "ab=first xyz=third");
  EXPECT_TRUE(Messages().empty());
}

// The comp rule is for typed text: a comp the file gave that breaks it is removed all the
// same, by the button and by the key, and comes back with its undo.
class DotCompTest : public ChangesTest, public testing::WithParamInterface<bool> {};

TEST_P(DotCompTest, IsRemovedAndUndoBringsItBack) {
  const bool byKey = GetParam();
  OpenWith(".dot = d\r\nab = first\r\n");
  // The dot sorts before the letters, so ".dot" is row 0 in the list as well as in the file.
  ClickRow(0);
  ASSERT_EQ(Boxes(), ".dot=d");
  if (byKey) {
    PressInList(Key::kDelete);
  } else {
    Click(kIdDel);
  }
  EXPECT_EQ(Rows(), "ab=first");
  EXPECT_TRUE(Messages().empty());
  Undo();
  EXPECT_EQ(Rows(), ".dot=d ab=first");
  EXPECT_EQ(Selected(), ".dot");
}

// Bool() runs the test with false, then true; the function turns these into readable test names in
// place of 0 and 1.
INSTANTIATE_TEST_SUITE_P(ByDelAndByTheDeleteKey, DotCompTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "DeleteKey" : "Del");
                         });

TEST_F(ChangesTest, TheDeleteKeyInABoxEditsTheBox) {
  OpenWith(kSampleTable);
  ClickRow(1);
  Main().Focus(kIdCompEdit);
  // With the cursor before the first letter, Delete takes the "a" of "abc" and leaves "bc". At the
  // end of the text it would change nothing, and the test could not tell that the box got the key.
  Main().SetCursor(kIdCompEdit, 0);
  Main().Press(kIdCompEdit, Key::kDelete);
  EXPECT_EQ(Text(kIdCompEdit), "bc");
  EXPECT_EQ(Rows(), kSampleTableRows);
}

TEST_F(ChangesTest, CtrlSSavesFromAnywhere) {
  OpenWith(kSampleTable);
  Enter("new", "entry");
  Click(kIdAdd);
  // The key goes to the phrase box, not to the list or a button, to show that a focused edit box
  // does not keep Ctrl+S for itself.
  Main().Press(kIdPhraseEdit, Key::kS, kCtrl);
  EXPECT_EQ(PhraseFile(), "ab = first\r\nabc = second\r\nnew = entry\r\nxyz = third\r\n");
  EXPECT_TRUE(Messages().empty());
}

// The ways a user can change the table. kModifyAfterQuestion presses Add for a comp that exists
// and accepts the question; kDel goes by the typed comp, kDeleteKey by the selected row.
enum class Change { kAdd, kModify, kModifyAfterQuestion, kDel, kDeleteKey, kRemoveAll };

struct UndoCase : NamedCase {
  Change change;
  // Serves twice: as the rows right after the change and as the rows after each redo of it.
  const char* rowsAfter;
  const char* selectedAfterUndo;  // the entry concerned, or "none" when it is not there
  const char* selectedAfterRedo;
};

// GoogleTest finds this by argument lookup and prints the case's name in failure messages instead
// of the bytes of the struct.
void PrintTo(const UndoCase& undoCase, std::ostream* out) {
  *out << undoCase.name;
}

class UndoTest : public ChangesTest, public testing::WithParamInterface<UndoCase> {
 protected:
  // Expects kSampleTable to be loaded: "abc" has to exist for the modify and delete cases and to
  // stand in row 1 for the Delete key.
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
        PressInList(Key::kDelete);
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
  // Takes the change back once more, so that Ctrl+Y has the same change to redo as the first Redo
  // had.
  Undo();
  PressInList(Key::kY, kCtrl);
  EXPECT_EQ(Rows(), undoCase.rowsAfter);
  Redo();  // nothing more to redo
  EXPECT_EQ(Rows(), undoCase.rowsAfter);
  // With no row selected there is no entry for the boxes to show. Otherwise only the comp is
  // compared: for "new" the first three characters of "new=entry".
  if (std::string(undoCase.selectedAfterRedo) != "none") {
    EXPECT_EQ(Boxes().substr(0, Selected().size()), Selected()) << "the boxes show the entry";
  }
}

// The two selections mirror each other for Add and Del: undoing an Add removes its entry, so
// "none", and redoing it selects "new", while for Del it is the other way round. RemoveAll
// concerns no single entry, so nothing is selected either way.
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
  // The history is Add one, Add two, RemoveAll. This undo brings back all five rows and the next
  // takes away "two", leaving two undone changes for the new Add to drop.
  Undo();
  EXPECT_EQ(Rows(), "ab=first abc=second one=1 two=2 xyz=third");
  Undo();
  EXPECT_EQ(Rows(), "ab=first abc=second one=1 xyz=third");
  Enter("three", "3");
  Click(kIdAdd);
  Redo();  // the undone Add of "two" and RemoveAll are gone
  EXPECT_EQ(Rows(), "ab=first abc=second one=1 three=3 xyz=third");
  // Two undos, for "three" and then "one", reach the loaded table, so the dropped changes left no
  // steps of their own in between.
  Undo();
  Undo();
  EXPECT_EQ(Rows(), kSampleTableRows);
}

TEST_F(ChangesTest, InABoxTheUndoKeysAreTheBoxsOwnAndOnAButtonTheTables) {
  OpenWith(kSampleTable);
  Enter("new", "entry");
  Click(kIdAdd);
  Main().Focus(kIdPhraseEdit);
  Main().CursorToEnd(kIdPhraseEdit);
  // Gives the box an edit of its own, "entry" to "entrys", for its undo to work on.
  Main().TypeAtCursor(kIdPhraseEdit, "s");
  const struct {
    Key key;
    unsigned modifiers;
  } undoAndRedo[] = {{Key::kZ, kCtrl}, {Key::kZ, kCtrl | kShift}, {Key::kY, kCtrl}};
  // In the box Ctrl+Z takes the "s" away and Ctrl+Shift+Z puts it back; Ctrl+Y then finds nothing
  // more to redo, so the text ends as "entrys".
  for (const auto& press : undoAndRedo) Main().Press(kIdPhraseEdit, press.key, press.modifiers);
  EXPECT_EQ(Rows(), "ab=first abc=second new=entry xyz=third") << "the table is untouched";
  EXPECT_EQ(Text(kIdPhraseEdit), "entrys") << "undone and redone in the box";

  // The same Ctrl+Z sent to a button, which has no text to undo, takes back the Add of "new".
  Main().Press(kIdDel, Key::kZ, kCtrl);
  EXPECT_EQ(Rows(), kSampleTableRows);
}

// Closing with changes asks; the three answers, a failed Save behind Save, and closing
// without changes.
enum class Closing { kEscape, kCloseBox };

struct CloseCase : NamedCase {
  bool change;
  const char* answer;  // null when no question may come
  Closing closing;
  // Kept apart from `saved` because "Don't Save" closes the window and still leaves the file as it
  // was.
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
    Main().Close();
  }
  EXPECT_EQ(IsOpen(), !closeCase.closes);
  // Stays empty when no question may come, so a question that opens all the same fails the
  // comparison.
  std::vector<std::string> expected;
  if (closeCase.answer != nullptr) expected.push_back(Message(kIdsSaveChanges));
  EXPECT_EQ(Messages(), expected);
  // Without a save the file must still hold exactly what OpenWith wrote, byte for byte.
  EXPECT_EQ(PhraseFile(), closeCase.saved
                              ? "ab = first\r\nabc = second\r\nnew = entry\r\nxyz = third\r\n"
                              : kSampleTable);
  // Three entries loaded and one added make 4. This holds for "Don't Save" too: closing does not
  // roll the table back.
  EXPECT_EQ(RowCount(), closeCase.change ? 4 : 3) << "the changes are kept";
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
  ASSERT_TRUE(std::filesystem::create_directories(application.PhraseFilePath()));
  // Open and not OpenWith, since a directory has the phrase file's name and no contents can be
  // written there. The table therefore starts empty.
  Open();
  Enter("new", "entry");
  Click(kIdAdd);
  Answer("Save");
  Escape();
  // The order matters: first the question, then the reason its Save failed. The reason is put into
  // the failure message as its argument.
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{
                Message(kIdsSaveChanges),
                Message(kIdsSaveFailedBecause, {Message(kIdsReasonNotARegularFile).c_str()})}));
  EXPECT_TRUE(IsOpen());
  EXPECT_EQ(Rows(), "new=entry");
}

TEST_F(ChangesTest, TheStateLastSavedOrLoadedNeedsNoQuestion) {
  OpenWith(kSampleTable);
  Enter("new", "entry");
  Click(kIdAdd);
  // The changes are compared with the loaded state and not merely noted as having happened, so
  // taking them all back leaves nothing to ask about.
  Undo();  // back at the state loaded
  Escape();
  EXPECT_FALSE(IsOpen());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ChangesTest, UndoAwayFromTheSavedStateAsksAndRedoBackDoesNot) {
  OpenWith(kSampleTable);
  Enter("new", "entry");
  Click(kIdAdd);
  // From here on the state with "new" is the one that needs no question, and the state first
  // loaded does.
  Click(kIdSave);
  Undo();
  Answer("Cancel");
  Escape();
  ASSERT_TRUE(IsOpen());
  Redo();
  Escape();
  EXPECT_FALSE(IsOpen());
  // Two attempts to close and a single question: the one after Redo came without it.
  EXPECT_EQ(Messages(), std::vector<std::string>{Message(kIdsSaveChanges)});
}

TEST_F(ChangesTest, ASavedStateOnADroppedBranchIsNeverTakenForTheTable) {
  OpenWith(kSampleTable);
  Enter("new", "entry");
  Click(kIdAdd);
  Click(kIdSave);
  Undo();
  // Adding here drops the undone "new", and with it the only way back to the state that was saved.
  // From now on no undo or redo can make the table match the file.
  Enter("other", "entry");
  Click(kIdAdd);  // as many changes since Load as when saved, but others
  Answer("Cancel");
  Escape();
  Undo();  // the table is as loaded, but the file holds "new"
  Answer("Cancel");
  Escape();
  EXPECT_TRUE(IsOpen());
  // One question for each attempt to close; the parentheses make a vector of two equal messages.
  EXPECT_EQ(Messages(), std::vector<std::string>(2, Message(kIdsSaveChanges)));
}

}  // namespace
