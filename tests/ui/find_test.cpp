#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/find_test.h"

namespace {

using ui_driver::Key;
using ui_driver::kShift;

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
  Search("\xE8\xAC\x9D", false);
  Press(kIdFindPrevious);
  EXPECT_EQ(Shown(), "4 xie=\xE8\xAC\x9D\xE8\xAC\x9D");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(FindTest, ATextInNoEntryIsToldAndLeavesTheSelection) {
  OpenWithAmbiguousEncoding(kFindSample);
  ClickRow(1);
  OpenFindWindow();
  Search("Merci", true);
  Press(kIdFindNext);
  EXPECT_EQ(Messages(), std::vector<std::string>{Message(kIdsFindNotFound)});
  EXPECT_EQ(Shown(), "1 bc=nothing here");
}

TEST_F(FindTest, TheFoundRowIsScrolledIntoViewAndTheKeysMoveOnFromIt) {
  std::string content;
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
  Search("a", false);
  Press(kIdFindNext);
  EXPECT_EQ(Messages(), std::vector<std::string>{Message(kIdsFindNotFound)})
      << "the A inside a character is no letter";
}

TEST_F(FindTest, CtrlFOpensTheWindowAndF3AndShiftF3RepeatFromTheMainDialog) {
  OpenWithAmbiguousEncoding(kFindSample);
  PressInList(Key::kF, ui_driver::kCtrl);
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

}  // namespace
