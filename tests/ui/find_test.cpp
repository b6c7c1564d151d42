#include <gtest/gtest.h>

#include <QCheckBox>
#include <string>

#include "tests/ui/main_dialog_fixture.h"

namespace {

// "thank" is in the phrase of row 0, the comp of row 2 and, in capitals, the phrase of row 3.
constexpr char kSample[] =
    "ab = Thank you\r\n"
    "bc = nothing here\r\n"
    "thank = merci\r\n"
    "ty = THANK YOU\r\n"
    "xie = \xE8\xAC\x9D\xE8\xAC\x9D\r\n";

class FindTest : public MainDialogTest {
 protected:
  // Opens the Find window as F3 does while there is nothing to find yet.
  void OpenFindWindow() {
    dialog.FindEntry(CTextMatcher::Direction::kNext);
    m_findWindow = dialog.Window()->findChild<platform::DialogWindow*>();
    ASSERT_NE(m_findWindow, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_findWindow));
  }

  QWidget* FindControl(int id) { return m_findWindow->Control(id); }

  void Search(const QString& text, bool matchCase) {
    Type(static_cast<QLineEdit*>(FindControl(kIdFindText)), text);
    auto* box = static_cast<QCheckBox*>(FindControl(kIdFindMatchCase));
    if (box->isChecked() != matchCase) QTest::mouseClick(box, Qt::LeftButton);
  }

  void Press(int buttonId) { QTest::mouseClick(FindControl(buttonId), Qt::LeftButton); }

  // The selected row and what the boxes show, as "row comp=phrase".
  std::string Shown() {
    return std::to_string(List()->SelectedItem()) + " " + Edit(kIdCompEdit)->text().toStdString() +
           "=" + Edit(kIdPhraseEdit)->text().toStdString();
  }

  platform::DialogWindow* m_findWindow = nullptr;
};

TEST_F(FindTest, NextAndPreviousStepThroughCompsAndPhrasesAndGoRound) {
  OpenWith(kSample);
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
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(m_findWindow->isVisible()) << "the window stays open for the next step";
}

TEST_F(FindTest, MatchCaseKeepsCapitalsApartAndTheOtherBytesAlwaysMatchExactly) {
  OpenWith(kSample);
  OpenFindWindow();
  Search("THANK", true);
  Press(kIdFindNext);
  EXPECT_EQ(Shown(), "3 ty=THANK YOU");
  Press(kIdFindNext);
  EXPECT_EQ(Shown(), "3 ty=THANK YOU") << "the only match is found again";
  Search(QString::fromUtf8("\xE8\xAC\x9D"), false);
  Press(kIdFindPrevious);
  EXPECT_EQ(Shown(), "4 xie=\xE8\xAC\x9D\xE8\xAC\x9D");
  EXPECT_TRUE(messages.empty());
}

TEST_F(FindTest, ATextInNoEntryIsToldAndLeavesTheSelection) {
  OpenWith(kSample);
  ClickRow(1);
  OpenFindWindow();
  Search("Merci", true);
  Press(kIdFindNext);
  EXPECT_EQ(messages, std::vector<QString>{Message(kIdsFindNotFound)});
  EXPECT_EQ(Shown(), "1 bc=nothing here");
}

// The box belongs to the window the user is in: the window manager gives the focus back to
// it, so that Escape then closes the Find window and not the editor.
TEST_F(FindTest, ItsMessageBelongsToTheFindWindowAboveTheModalMainDialog) {
  OpenWith(kSample);
  // The program runs the main dialog modally; the Find window stays usable above it.
  dialog.Window()->hide();
  dialog.Window()->setWindowModality(Qt::ApplicationModal);
  dialog.Window()->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.Window()));
  OpenFindWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_findWindow));
  Search("nowhere", false);
  Press(kIdFindNext);
  ASSERT_EQ(messages, std::vector<QString>{Message(kIdsFindNotFound)});
  EXPECT_EQ(boxes.owners, std::vector<const QWidget*>{m_findWindow});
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
  ASSERT_EQ(List()->SelectedItem(), 300);
  EXPECT_TRUE(List()->viewport()->rect().contains(List()->ItemRect(300)));
  Press(kIdFindPrevious);  // none before it but itself
  List()->setFocus();
  QTest::keyClick(List(), Qt::Key_Up);
  EXPECT_EQ(Shown(), "299 kln=filler");
}

TEST_F(FindTest, InAGbkFileTheTextIsTakenInItsBytesAndMatchesWholeCharacters) {
  // 丄 is 81 41 in GBK, its second byte an "A"; 谢谢 is D0 BB D0 BB, 中文 D6 D0 CE C4.
  OpenWith("x = \x81\x41\r\nxx = \xD0\xBB\xD0\xBB\r\nzw = \xD6\xD0\xCE\xC4\r\n");
  ASSERT_EQ(Shown(), "-1 =");
  OpenFindWindow();
  Search(QString::fromUtf8("\xE8\xB0\xA2"), false);  // 谢
  Press(kIdFindNext);
  EXPECT_EQ(Shown(), "1 xx=\xE8\xB0\xA2\xE8\xB0\xA2");
  Search("a", false);
  Press(kIdFindNext);
  EXPECT_EQ(messages, std::vector<QString>{Message(kIdsFindNotFound)})
      << "the A inside a character is no letter";
}

TEST_F(FindTest, CtrlFOpensTheWindowAndF3AndShiftF3RepeatFromTheMainDialog) {
  OpenWith(kSample);
  QTest::keyClick(List(), Qt::Key_F, Qt::ControlModifier);
  m_findWindow = dialog.Window()->findChild<platform::DialogWindow*>();
  ASSERT_NE(m_findWindow, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m_findWindow));
  EXPECT_EQ(QApplication::focusWidget(), FindControl(kIdFindText));
  QTest::keyClicks(QApplication::focusWidget(), "you");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // Next is the default
  EXPECT_EQ(Shown(), "0 ab=Thank you");
  QTest::keyClick(FindControl(kIdFindText), Qt::Key_F3);
  EXPECT_EQ(Shown(), "3 ty=THANK YOU");

  QTest::keyClick(FindControl(kIdFindText), Qt::Key_Escape);
  EXPECT_FALSE(m_findWindow->isVisible());
  const struct {
    QWidget* focus;
    Qt::KeyboardModifiers modifiers;
    const char* shown;
  } presses[] = {
      {List(), Qt::NoModifier, "0 ab=Thank you"},
      {Edit(kIdPhraseEdit), Qt::ShiftModifier, "3 ty=THANK YOU"},
      {Control(kIdSave), Qt::ShiftModifier, "0 ab=Thank you"},
  };
  for (const auto& press : presses) {
    press.focus->setFocus();
    QTest::keyClick(press.focus, Qt::Key_F3, press.modifiers);
    EXPECT_EQ(Shown(), press.shown);
  }

  Edit(kIdCompEdit)->setFocus();
  QTest::keyClick(Edit(kIdCompEdit), Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(m_findWindow->isVisible());
  EXPECT_EQ(static_cast<QLineEdit*>(FindControl(kIdFindText))->selectedText(), "you")
      << "the window comes back with its text, selected";
  EXPECT_TRUE(messages.empty());
}

TEST_F(FindTest, F3WithNothingToFindOpensTheWindow) {
  OpenWith(kSample);
  QTest::keyClick(List(), Qt::Key_F3);
  auto* findWindow = dialog.Window()->findChild<platform::DialogWindow*>();
  ASSERT_NE(findWindow, nullptr);
  EXPECT_TRUE(findWindow->isVisible());
  EXPECT_EQ(List()->SelectedItem(), -1);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
