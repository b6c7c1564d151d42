/*
 * Drives the main dialog and its Find window as a user would and checks which entry ends up
 * selected, read back as one string of row, comp and phrase. A test opens a file first and the
 * Find window second, since the helpers act through findWindow, which is empty until
 * FindShownWindow fills it. Search only sets the text and the case box; a button or F3 then moves
 * the selection, and the next search goes on from there, so the steps of a test depend on their
 * order. The placement tests use numbered rows and compare screen rectangles after the search.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/find_test.h"

namespace {

using ui_driver::Key;
using ui_driver::kShift;

// With no row selected the first Next starts at row 0. Row 1 holds no match, and Next from row 3
// goes round past row 4 to row 0; Previous from row 0 goes round the other way to row 3.
TEST_F(FindTest, NextAndPreviousStepThroughCompsAndPhrasesAndGoRound) {
  OpenWithAmbiguousEncoding(kFindSample);
  OpenFindWindow();
  Search("thank", false);
  const struct {
    int button;
    const char* shown;
  } steps[] = {
      {kIdFindNext, "0 ab=Thank you"},     {kIdFindNext, "2 thank=merci"},
      {kIdFindNext, "3 ty=THANK YOU"},     {kIdFindNext, "0 ab=Thank you"},
      {kIdFindPrevious, "3 ty=THANK YOU"}, {kIdFindPrevious, "2 thank=merci"},
  };
  for (const auto& step : steps) {
    Press(step.button);
    EXPECT_EQ(Shown(), step.shown);
  }
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(findWindow->IsShown()) << "the window stays open for the next step";
}

TEST_F(FindTest, MatchCaseKeepsCapitalsApartAndTheOtherBytesAlwaysMatchExactly) {
  OpenWithAmbiguousEncoding(kFindSample);
  OpenFindWindow();
  Search("THANK", true);
  Press(kIdFindNext);
  EXPECT_EQ(Shown(), "3 ty=THANK YOU");
  Press(kIdFindNext);
  EXPECT_EQ(Shown(), "3 ty=THANK YOU") << "the only match is found again";
  // The selection is on row 3, so Previous passes rows 2, 1 and 0 and goes round to row 4.
  Search("\xE8\xAC\x9D", false);
  Press(kIdFindPrevious);
  EXPECT_EQ(Shown(), "4 xie=\xE8\xAC\x9D\xE8\xAC\x9D");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(FindTest, ATextInNoEntryIsToldAndLeavesTheSelection) {
  OpenWithAmbiguousEncoding(kFindSample);
  ClickRow(1);
  OpenFindWindow();
  // Only the capital M keeps this from matching "merci" in row 2.
  Search("Merci", true);
  Press(kIdFindNext);
  EXPECT_EQ(Messages(), std::vector<std::string>{Message(kIdsFindNotFound)});
  EXPECT_EQ(Shown(), "1 bc=nothing here");
}

TEST_F(FindTest, TheFoundRowIsScrolledIntoViewAndTheKeysMoveOnFromIt) {
  std::string content;
  // The comps run from "kaa" to "kln": i = 299 gives 299 / 26 = 11, an "l", and 299 % 26 = 13, an
  // "n". The entry "zz" is then row 300.
  for (int i = 0; i < 300; ++i)
    content +=
        "k" + std::string(1, 'a' + i / 26 % 26) + std::string(1, 'a' + i % 26) + " = filler\r\n";
  content += "zz = far down\r\n";
  OpenWith(content);
  OpenFindWindow();
  Search("far", false);
  Press(kIdFindNext);
  ASSERT_EQ(SelectedRow(), 300);
  EXPECT_TRUE(Main().RowWhollyInView(kIdPhraseList, 300));
  Press(kIdFindPrevious);  // none before it but itself
  // Up reaches row 299 only if the search moved the list's keyboard position along with the
  // selection.
  PressInList(Key::kUp);
  EXPECT_EQ(Shown(), "299 kln=filler");
}

TEST_F(FindTest, InAGbkFileTheTextIsTakenInItsBytesAndMatchesWholeCharacters) {
  // 丄 is 81 41 in GBK, its second byte an "A"; 谢谢 is D0 BB D0 BB, 中文 D6 D0 CE C4.
  OpenWithAmbiguousEncoding("x = \x81\x41\r\nxx = \xD0\xBB\xD0\xBB\r\nzw = \xD6\xD0\xCE\xC4\r\n");
  ASSERT_EQ(Shown(), "-1 =");
  OpenFindWindow();
  Search("\xE8\xB0\xA2", false);  // 谢
  Press(kIdFindNext);
  EXPECT_EQ(Shown(), "1 xx=\xE8\xB0\xA2\xE8\xB0\xA2");
  // Without match case a lone byte 41 would match this "a". The file has that byte only as the
  // second half of the character in row 0, so a hit there would mean that bytes were compared and
  // not characters.
  Search("a", false);
  Press(kIdFindNext);
  EXPECT_EQ(Messages(), std::vector<std::string>{Message(kIdsFindNotFound)})
      << "the A inside a character is no letter";
}

TEST_F(FindTest, CtrlFOpensTheWindowAndF3AndShiftF3RepeatFromTheMainDialog) {
  OpenWithAmbiguousEncoding(kFindSample);
  PressInList(Key::kF, ui_driver::kCtrl);
  // Ctrl+F has already opened the window, so only its driver is fetched; OpenFindWindow would ask
  // for a search of its own.
  FindShownWindow();
  ASSERT_TRUE(findWindow->HasFocus(kIdFindText));
  findWindow->TypeAtCursor(kIdFindText, "you");
  findWindow->Press(kIdFindText, Key::kReturn);  // Next is the default
  EXPECT_EQ(Shown(), "0 ab=Thank you");
  findWindow->Press(kIdFindText, Key::kF3);
  EXPECT_EQ(Shown(), "3 ty=THANK YOU");

  findWindow->Press(kIdFindText, Key::kEscape);
  EXPECT_FALSE(findWindow->IsShown());
  const struct {
    int focus;
    unsigned modifiers;
    const char* shown;
  } presses[] = {
      {kIdPhraseList, ui_driver::kNoModifier, "0 ab=Thank you"},
      {kIdPhraseEdit, kShift, "3 ty=THANK YOU"},
      {kIdSave, kShift, "0 ab=Thank you"},
  };
  // The closed window's text "you" still serves. From row 3, F3 goes round to row 0, Shift+F3 goes
  // back round to row 3, and a second Shift+F3 steps to row 0, whichever control has the focus.
  for (const auto& press : presses) {
    Main().Press(press.focus, Key::kF3, press.modifiers);
    EXPECT_EQ(Shown(), press.shown);
  }

  Main().Press(kIdCompEdit, Key::kF, ui_driver::kCtrl);
  EXPECT_TRUE(findWindow->IsShown());
  EXPECT_EQ(findWindow->SelectedText(kIdFindText), "you")
      << "the window comes back with its text, selected";
  EXPECT_TRUE(Messages().empty());
}

TEST_F(FindTest, F3WithNothingToFindOpensTheWindow) {
  OpenWithAmbiguousEncoding(kFindSample);
  PressInList(Key::kF3);
  FindShownWindow();
  EXPECT_EQ(SelectedRow(), -1);
  EXPECT_TRUE(Messages().empty());
}

// The phrase of row `row` of NumberedRows: "row 00" and so on.
std::string RowText(int row) {
  // Two digits for rows 0 to 99, so that no phrase is part of another: "row 1" would be found in
  // "row 10" too.
  return "row " + std::string{static_cast<char>('0' + row / 10), static_cast<char>('0' + row % 10)};
}

// Rows "raa = row 00", "rab = row 01", ..., each found by its own phrase.
std::string NumberedRows(int count) {
  std::string content;
  for (int i = 0; i < count; ++i) {
    content += "r" + std::string{static_cast<char>('a' + i / 26), static_cast<char>('a' + i % 26)} +
               " = " + RowText(i) + "\r\n";
  }
  return content;
}

// Edges that only touch do not count: a rectangle ending at 10 and one starting at 10 do not
// intersect.
bool Intersect(const platform::Rect& a, const platform::Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Shared edges count as held, so a window flush with the screen's edge is still on the screen.
bool Holds(const platform::Rect& outer, const platform::Rect& inner) {
  return outer.left <= inner.left && inner.right <= outer.right && outer.top <= inner.top &&
         inner.bottom <= outer.bottom;
}

std::string Describe(const platform::Rect& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + " to " +
         std::to_string(rect.right) + "," + std::to_string(rect.bottom);
}

// Where the Find window stands: off the row it finds and on the screen, or where the user put it.
class FindPlacementTest : public FindTest {
 protected:
  platform::Rect RowOnScreen(int row) { return Main().RowOnScreen(kIdPhraseList, row); }

  // Moves the Find window so that its middle lies on the middle of the row.
  void CoverRow(int row) {
    // For a row from 100 to 500 and a window 200 wide, left is (600 - 200) / 2 = 200; the window
    // spans 200 to 400, around the row's middle at 300.
    const platform::Rect frame = findWindow->Frame();
    const platform::Rect shown = RowOnScreen(row);
    findWindow->MoveFrameTo({(shown.left + shown.right - (frame.right - frame.left)) / 2,
                             (shown.top + shown.bottom - (frame.bottom - frame.top)) / 2});
    // Without this check a move that did not happen would let the placement tests pass with
    // nothing covered.
    ASSERT_TRUE(Intersect(findWindow->Frame(), RowOnScreen(row)));
  }
};

// Where the main dialog stands on the screen, and which row of its first page is found.
enum class DialogAt { kMiddle, kTop, kBottom };
enum class PageRow { kFirst, kMiddle, kLast };
enum class Trigger { kNextButton, kPreviousButton, kF3InTheList };

TEST_F(FindPlacementTest, TheWindowMovesOffTheRowItFindsAndStaysOnTheScreen) {
  OpenWith(NumberedRows(60));
  OpenFindWindow();
  const platform::Rect screen = findWindow->WorkArea();
  const struct {
    const char* name;
    DialogAt dialogAt;
    PageRow pageRow;
    Trigger trigger;
  } cases[] = {
      {"a row in the middle of the list", DialogAt::kMiddle, PageRow::kMiddle,
       Trigger::kNextButton},
      {"the first row, no room above the dialog", DialogAt::kTop, PageRow::kFirst,
       Trigger::kPreviousButton},
      {"the last row shown, no room below the dialog", DialogAt::kBottom, PageRow::kLast,
       Trigger::kF3InTheList},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::Rect frame = Main().Frame();
    const int height = frame.bottom - frame.top;
    // On a work area from 0 to 1000 a dialog 400 high gets top 0, 600 or 300.
    const int top = c.dialogAt == DialogAt::kTop      ? screen.top
                    : c.dialogAt == DialogAt::kBottom ? screen.bottom - height
                                                      : (screen.top + screen.bottom - height) / 2;
    Main().MoveFrameTo({frame.left, top});
    // Measured after the move, because the rows' places on the screen shift with the dialog. With
    // 20 rows in view the last is row 19 and the middle one row 9.
    const int lastShown = Main().RowsInView(kIdPhraseList) - 1;
    const int row = c.pageRow == PageRow::kFirst  ? 0
                    : c.pageRow == PageRow::kLast ? lastShown
                                                  : lastShown / 2;
    CoverRow(row);
    Search(RowText(row), false);
    if (c.trigger == Trigger::kF3InTheList) {
      PressInList(ui_driver::Key::kF3);
    } else {
      Press(c.trigger == Trigger::kNextButton ? kIdFindNext : kIdFindPrevious);
    }
    ASSERT_EQ(SelectedRow(), row);
    // The row's place is asked for again here, after the search, as is the window's frame.
    EXPECT_FALSE(Intersect(findWindow->Frame(), RowOnScreen(row)))
        << "the window covers the row at " << RowOnScreen(row).top;
    EXPECT_TRUE(Holds(screen, findWindow->Frame()));
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(FindPlacementTest, AWindowOffTheFoundRowStaysWhereTheUserPutIt) {
  OpenWith(NumberedRows(60));
  OpenFindWindow();
  const struct {
    const char* name;
    int coveredRow;  // -1: beside the main dialog
  } cases[] = {
      {"beside the main dialog", -1},
      {"over another row", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Row 2 is ten rows above the one searched for; the case counts on the window, centred there,
    // not reaching down to row 12.
    if (c.coveredRow >= 0) {
      CoverRow(c.coveredRow);
    } else {
      findWindow->MoveFrameTo({Main().Frame().right + 10, Main().Frame().top});
    }
    // Read back after the move and not taken from the position asked for, so that only a shift
    // made by the search shows as a difference.
    const std::string placed = Describe(findWindow->Frame());
    Search(RowText(12), false);
    Press(kIdFindNext);
    ASSERT_EQ(SelectedRow(), 12);
    EXPECT_EQ(Describe(findWindow->Frame()), placed);
  }
}

}  // namespace
