/*
 * Drives the main dialog as a user would, by typing, clicking and pressing keys, and checks the
 * rows, the boxes, the messages shown and the phrase file. Most tests start from a sample table of
 * three entries, "ab", "abc" and "xyz", in rows 0 to 2. An answer to a question is queued before
 * the action that raises it. Messages are compared as a whole list, so an unexpected extra one
 * fails a test as surely as a missing one. Edits stay in the table until Save, which is why the
 * file is checked separately from the rows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/named_case.h"
#include "tests/ui/driven_dialog_test.h"

namespace {

using ui_driver::Key;

TEST_F(DrivenDialogTest, StartsWithoutAFileShowingNoRowsAndNoMessage) {
  Open();
  EXPECT_EQ(RowCount(), 0);
  Type(kIdCompEdit, "ab");
  EXPECT_EQ(SelectedRow(), -1);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(DrivenDialogTest, EnterAddsTheEntryAndSaveWritesTheFile) {
  Open();
  Type(kIdCompEdit, "abc");
  Type(kIdPhraseEdit, "alpha beta");
  Main().Press(kIdPhraseEdit, Key::kReturn);
  Type(kIdCompEdit, "ab");
  Type(kIdPhraseEdit, "first");
  Click(kIdAdd);
  // "abc" was added first yet is expected in row 1: the rows are ordered by comp, not by time of
  // entry.
  ASSERT_EQ(RowCount(), 2);
  EXPECT_EQ(Cell(0, 0), "ab");
  EXPECT_EQ(Cell(1, 1), "alpha beta");
  EXPECT_EQ(PhraseFile(), "") << "nothing is saved before Save";
  Click(kIdSave);
  EXPECT_EQ(PhraseFile(), "ab = first\r\nabc = alpha beta\r\n");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(DrivenDialogTest, EnterInTheListPressesAddAndEscapeThereEndsTheDialog) {
  OpenWith(kSampleTable);
  Type(kIdCompEdit, "new");
  Type(kIdPhraseEdit, "entry");
  PressInList(Key::kReturn);
  EXPECT_EQ(RowCount(), 4);
  // The entry added above is unsaved, so Escape raises the save question; the answer has to be
  // queued first.
  Answer("Don't Save");
  PressInList(Key::kEscape);
  EXPECT_FALSE(Main().IsShown());
  EXPECT_EQ(Messages(), std::vector<std::string>{Message(kIdsSaveChanges)});
}

TEST_F(DrivenDialogTest, TypingStopsAtTheLongestCompAndPhraseAddTakes) {
  Open();
  Type(kIdCompEdit, std::string(25, 'k'));
  Type(kIdPhraseEdit, std::string(1200, 'p'));
  // Of 25 letters the box keeps 20 and of 1200 it keeps 1000. Add then takes both at full length,
  // so the boxes let through nothing too long for it.
  Click(kIdAdd);
  ASSERT_EQ(RowCount(), 1);
  EXPECT_EQ(Cell(0, 0), std::string(20, 'k'));
  EXPECT_EQ(Cell(0, 1), std::string(1000, 'p'));
}

// An aggregate with a base: the first initialiser in the table below fills the name in NamedCase
// and the rest go to these fields in order, so reordering them would shift the values.
struct RefusedAdd : NamedCase {
  const char* comp;
  const char* phrase;
  int message;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure reports; without it
// the parameter would be printed as raw bytes.
void PrintTo(const RefusedAdd& refused, std::ostream* out) {
  *out << refused.name;
}

class RefusedAddTest : public DrivenDialogTest, public testing::WithParamInterface<RefusedAdd> {};

TEST_P(RefusedAddTest, ShowsItsMessageAndChangesNothing) {
  OpenWith(kSampleTable);
  Type(kIdCompEdit, GetParam().comp);
  Type(kIdPhraseEdit, GetParam().phrase);
  Click(kIdAdd);
  EXPECT_EQ(Messages(), std::vector<std::string>{Message(GetParam().message)});
  EXPECT_EQ(RowCount(), 3);
}

// GoogleTest requires the names of parameterised cases to be unique and made of letters, digits or
// underscores, so a new case needs a name without blanks.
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
  // Line breaks and Ctrl-Z share one message; leading blanks and tabs have another.
  int message;  // the one that tells why
};

void PrintTo(const PastedPhrase& pasted, std::ostream* out) {
  *out << pasted.name;
}

// A phrase pasted with a line break or a Ctrl-Z would not come back from the file whole, one
// beginning with blanks would lose them.
class UnkeepablePhraseTest : public DrivenDialogTest,
                             public testing::WithParamInterface<PastedPhrase> {
 protected:
  // Selecting everything first makes the paste replace the old text instead of adding to it. The
  // ASSERT leaves only this helper on failure; the calling test goes on.
  void Paste(int editId, const std::string& text) {
    Main().SelectAll(editId);
    Main().Paste(editId, text);
    ASSERT_EQ(Text(editId), text) << "the box keeps what was pasted";
  }
};

TEST_P(UnkeepablePhraseTest, IsRefusedByAddAndModifyWithItsOwnMessage) {
  OpenWith(kSampleTable);
  const std::string text = GetParam().text;
  const size_t lineBreak = text.find_first_of("\r\n");
  // With "x\nevil = injected" the break is at index 1, so such a box must hold just "x". Nothing
  // is left for Add or Modify to refuse, and the case ends here. Texts without a line break go on
  // to the refusals below.
  if (ui_driver::kPasteStopsAtALineBreak && lineBreak != std::string::npos) {
    // Where the box takes only the first line, the break never reaches the phrase.
    Main().SelectAll(kIdPhraseEdit);
    Main().Paste(kIdPhraseEdit, text);
    EXPECT_EQ(Text(kIdPhraseEdit), text.substr(0, lineBreak));
    return;
  }
  // Modify needs a comp that is in the table and Add one that is not: otherwise Modify would
  // report a missing comp and Add would ask about replacing, and the refusal of the phrase would
  // not be what is tested.
  Type(kIdCompEdit, "abc");
  Paste(kIdPhraseEdit, GetParam().text);
  Click(kIdModify);
  Type(kIdCompEdit, "new");
  Click(kIdAdd);
  EXPECT_EQ(Messages(), std::vector<std::string>(2, Message(GetParam().message)));
  // Saving after both refusals shows that neither left a trace in the table.
  Click(kIdSave);
  EXPECT_EQ(PhraseFile(), kSampleTable);
}

// In "x\x1ay" the hex escape ends at the y because that is no hex digit; a letter from a to f in
// its place would become part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Bytes, UnkeepablePhraseTest,
    testing::Values(PastedPhrase{"LineFeed", "x\nevil = injected", kIdsPhraseNotKeepable},
                    PastedPhrase{"CarriageReturn", "x\ry", kIdsPhraseNotKeepable},
                    PastedPhrase{"CtrlZ", "x\x1ay", kIdsPhraseNotKeepable},
                    PastedPhrase{"LeadingBlanks", "  two leading", kIdsPhraseBeginsWithBlank},
                    PastedPhrase{"LeadingTab", "\tx", kIdsPhraseBeginsWithBlank}),
    CaseName());

TEST_F(DrivenDialogTest, AddOfAPresentCompAsksAndCancelChangesNothing) {
  OpenWith(kSampleTable);
  Type(kIdCompEdit, "abc");
  Type(kIdPhraseEdit, "replaced");
  Answer("Cancel");
  Click(kIdAdd);
  EXPECT_EQ(Messages(), std::vector<std::string>{Message(kIdsCompExists)});
  EXPECT_EQ(Cell(1, 1), "second");
}

TEST_F(DrivenDialogTest, AddOfAPresentCompAsksAndOkReplacesItsPhrase) {
  OpenWith(kSampleTable);
  Type(kIdCompEdit, "abc");
  Type(kIdPhraseEdit, "replaced");
  Answer("OK");
  Click(kIdAdd);
  EXPECT_EQ(Messages(), std::vector<std::string>{Message(kIdsCompExists)});
  EXPECT_EQ(Cell(1, 1), "replaced");
  EXPECT_EQ(RowCount(), 3);
}

TEST_F(DrivenDialogTest, DelAndModifyOfAnAbsentCompShowMessage24) {
  OpenWith(kSampleTable);
  Type(kIdCompEdit, "nope");
  Type(kIdPhraseEdit, "x");
  Click(kIdDel);
  Click(kIdModify);
  Type(kIdCompEdit, "");
  Click(kIdDel);  // an empty comp is looked up like any other
  // One message each from Del and Modify of "nope" and from Del of the empty comp.
  EXPECT_EQ(Messages(), std::vector<std::string>(3, Message(kIdsCompNotFound)));
  EXPECT_EQ(RowCount(), 3);
}

TEST_F(DrivenDialogTest, AnEmptyCompFromTheFileIsSelectedByAnEmptyBoxAndDelRemovesIt) {
  OpenWith("= blank\r\nab = first\r\n");
  // Selects another row first, so that emptying the box is seen to move the selection to row 0,
  // where the empty comp sorts.
  Type(kIdCompEdit, "ab");
  ASSERT_EQ(SelectedRow(), 1);
  Type(kIdCompEdit, "");
  EXPECT_EQ(SelectedRow(), 0);
  Click(kIdDel);
  ASSERT_EQ(RowCount(), 1);
  EXPECT_EQ(Cell(0, 0), "ab");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(DrivenDialogTest, DelRemovesThePresentComp) {
  OpenWith(kSampleTable);
  Type(kIdCompEdit, "abc");
  Click(kIdDel);
  ASSERT_EQ(RowCount(), 2);
  // "xyz" moved up from row 2 into the gap.
  EXPECT_EQ(Cell(1, 0), "xyz");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(DrivenDialogTest, ModifyWithAnEmptyPhraseEmptiesTheEntry) {
  OpenWith(kSampleTable);
  Type(kIdCompEdit, "xyz");
  Type(kIdPhraseEdit, "");
  // Unlike Add, which refuses an empty phrase as missing input, Modify accepts it and keeps the
  // row.
  Click(kIdModify);
  EXPECT_EQ(Cell(2, 1), "");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(DrivenDialogTest, ModifyOfACompTheTableRefusesShowsMessage23) {
  OpenWith(kSampleTable);
  Type(kIdCompEdit, "Abc");
  Type(kIdPhraseEdit, "x");
  Click(kIdModify);
  // "Abc" is not in the table either, so the message also shows that the form of the comp is
  // checked before it is looked up.
  EXPECT_EQ(Messages(), std::vector<std::string>{Message(kIdsInputError)});
}

TEST_F(DrivenDialogTest, RemoveAllThenEscapeAndDontSaveLeavesTheFileAsItWas) {
  OpenWith(kSampleTable);
  Click(kIdRemoveAll);
  EXPECT_EQ(RowCount(), 0);
  Answer("Don't Save");
  Main().Press(kIdCompEdit, Key::kEscape);
  EXPECT_FALSE(Main().IsShown());
  EXPECT_EQ(PhraseFile(), kSampleTable);
  EXPECT_EQ(Messages(), std::vector<std::string>{Message(kIdsSaveChanges)});
}

TEST_F(DrivenDialogTest, AFailedSaveIsTold) {
  // A directory where the file should be: it can be neither read nor replaced.
  ASSERT_TRUE(std::filesystem::create_directories(application.PhraseFilePath()));
  // The directory is already in place here, yet the one message expected at the end belongs to
  // Save: opening says nothing about it.
  Open();
  Type(kIdCompEdit, "abc");
  Type(kIdPhraseEdit, "alpha");
  Click(kIdAdd);
  Click(kIdSave);
  EXPECT_EQ(Messages(), std::vector<std::string>{Message(
                            kIdsSaveFailedBecause, {Message(kIdsReasonNotARegularFile).c_str()})});
}

TEST_F(DrivenDialogTest, TypingSelectsTheExactMatchAndLeavesThePhraseBoxAlone) {
  OpenWith(kSampleTable);
  // Typed before the searches, so that the last check can tell whether one of them overwrote the
  // box.
  Type(kIdPhraseEdit, "mine");
  Type(kIdCompEdit, "a");
  EXPECT_EQ(SelectedRow(), -1) << "a prefix selects nothing";
  Main().TypeAtCursor(kIdCompEdit, "b");
  EXPECT_EQ(SelectedRow(), 0);
  Main().TypeAtCursor(kIdCompEdit, "c");
  EXPECT_EQ(SelectedRow(), 1);
  Main().TypeAtCursor(kIdCompEdit, "d");
  EXPECT_EQ(SelectedRow(), 1) << "no match keeps the selection";
  // A search that ignored case would move the selection to row 2.
  Type(kIdCompEdit, "XYZ");
  EXPECT_EQ(SelectedRow(), 1) << "capitals match nothing";
  EXPECT_EQ(Text(kIdPhraseEdit), "mine");
}

TEST_F(DrivenDialogTest, TypingAFarCompScrollsItsRowWhollyIntoView) {
  std::string content;
  // Builds 26 * 10 = 260 comps, "aa" to "zj", already in sorted order, so that a comp's place in
  // the file is also its row.
  for (char first = 'a'; first <= 'z'; ++first) {
    for (char second = 'a'; second <= 'j'; ++second) {
      content += std::string{first, second} + " = phrase\r\n";
    }
  }
  OpenWith(content);
  Type(kIdCompEdit, "tc");  // row 19 * 10 + 2
  ASSERT_EQ(SelectedRow(), 192);
  EXPECT_TRUE(Main().RowWhollyInView(kIdPhraseList, 192));
}

TEST_F(DrivenDialogTest, ClickingARowFillsBothBoxesWithoutStartingASearch) {
  OpenWith(kSampleTable);
  ClickRow(0);
  // Goes on from another row, so that filling the comp box really changes its text, which is what
  // could set off a search.
  ClickRow(2);
  EXPECT_EQ(Boxes(), "xyz=third");
  EXPECT_EQ(SelectedRow(), 2);
  // Where a click leaves the mark alone, -1 proves that no search ran. Where the click sets it, 2
  // is expected either way, and this check cannot tell the two apart.
  EXPECT_EQ(Main().SelectionMark(kIdPhraseList), ui_driver::kClickSetsTheSelectionMark ? 2 : -1)
      << "only a search sets the selection mark, and on Windows the list view's click";
}

// The first click on the row a typed comp selected fills the boxes; the next click on that
// row changes nothing in the list, so what the user typed since stays.
TEST_F(DrivenDialogTest, ClickingTheRowATypedCompSelectedFillsTheBoxesOnce) {
  OpenWith(kSampleTable);
  Type(kIdPhraseEdit, "mine");
  Type(kIdCompEdit, "abc");
  ASSERT_EQ(SelectedRow(), 1);
  // The search had already selected row 1 but left "mine" in the phrase box; this click has to
  // fill the boxes although the selection does not change.
  ClickRow(1);
  EXPECT_EQ(Text(kIdPhraseEdit), "second");
  Type(kIdPhraseEdit, "edited");
  ClickRow(1);
  EXPECT_EQ(Boxes(), "abc=edited");
}

TEST_F(DrivenDialogTest, ClickingBelowTheLastRowClearsTheSelectionAndKeepsTheBoxes) {
  OpenWith(kSampleTable);
  ClickRow(2);
  // The rows are 0 to 2, so 3 is the first place below them.
  ClickRow(3);
  EXPECT_EQ(SelectedRow(), -1);
  EXPECT_EQ(Boxes(), "xyz=third");
}

TEST_F(DrivenDialogTest, ArrowKeysMoveOnFromTheClickedRowNotFromATypedSelection) {
  OpenWith(kSampleTable);
  ClickRow(0);
  Type(kIdCompEdit, "xyz");
  ASSERT_EQ(SelectedRow(), 2);
  // The clicked row 0 is the starting point, so Down leads to row 1. Starting from the typed
  // selection it would have no row after 2 to go to.
  PressInList(Key::kDown);
  EXPECT_EQ(SelectedRow(), 1);
  EXPECT_EQ(Text(kIdCompEdit), "abc");
}

TEST_F(DrivenDialogTest, ArrowKeysInTheListMoveTheSelectionAndFillTheBoxes) {
  OpenWith(kSampleTable);
  ClickRow(0);
  PressInList(Key::kDown);
  PressInList(Key::kDown);
  EXPECT_EQ(SelectedRow(), 2);
  EXPECT_EQ(Text(kIdCompEdit), "xyz");
  PressInList(Key::kUp);
  EXPECT_EQ(Text(kIdPhraseEdit), "second");
}

}  // namespace
