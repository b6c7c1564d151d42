#include <gtest/gtest.h>

#include <QCheckBox>
#include <QScreen>
#include <QWindow>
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

  // Where the row shows on the screen: the part of it inside the list's visible area.
  QRect RowOnScreen(int row) {
    const QWidget* viewport = List()->viewport();
    const QRect shown = List()->ItemRect(row) & viewport->rect();
    return QRect(viewport->mapToGlobal(shown.topLeft()), shown.size());
  }

  // The Find window's frame on the screen, as the window system knows it.
  QRect FindFrame() { return m_findWindow->windowHandle()->frameGeometry(); }

  // Moves the Find window so that its middle lies on the middle of the row.
  void CoverRow(int row) {
    const QRect frame = FindFrame();
    m_findWindow->windowHandle()->setFramePosition(RowOnScreen(row).center() - frame.center() +
                                                   frame.topLeft());
    ASSERT_TRUE(FindFrame().intersects(RowOnScreen(row)));
  }

  platform::DialogWindow* m_findWindow = nullptr;
};

// Rows "raa = row 00", "rab = row 01", ..., each found by its own phrase.
std::string NumberedRows(int count) {
  std::string content;
  for (int i = 0; i < count; ++i) {
    content += std::string{'r', static_cast<char>('a' + i / 26), static_cast<char>('a' + i % 26)} +
               " = row " +
               std::string{static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10)} +
               "\r\n";
  }
  return content;
}

QString RowText(int row) {
  return QString("row %1").arg(row, 2, 10, QChar('0'));
}

TEST_F(FindTest, NextAndPreviousStepThroughCompsAndPhrasesAndGoRound) {
  OpenWithAmbiguousEncoding(kSample);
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
  OpenWithAmbiguousEncoding(kSample);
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
  OpenWithAmbiguousEncoding(kSample);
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
  OpenWithAmbiguousEncoding(kSample);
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
  OpenWithAmbiguousEncoding("x = \x81\x41\r\nxx = \xD0\xBB\xD0\xBB\r\nzw = \xD6\xD0\xCE\xC4\r\n");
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
  OpenWithAmbiguousEncoding(kSample);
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
  OpenWithAmbiguousEncoding(kSample);
  QTest::keyClick(List(), Qt::Key_F3);
  auto* findWindow = dialog.Window()->findChild<platform::DialogWindow*>();
  ASSERT_NE(findWindow, nullptr);
  EXPECT_TRUE(findWindow->isVisible());
  EXPECT_EQ(List()->SelectedItem(), -1);
  EXPECT_TRUE(messages.empty());
}

// Where the main dialog stands on the screen, and which row of its first page is found.
enum class DialogAt { kMiddle, kTop, kBottom };
enum class PageRow { kFirst, kMiddle, kLast };
enum class Trigger { kNextButton, kPreviousButton, kF3InTheList };

TEST_F(FindTest, TheWindowMovesOffTheRowItFindsAndStaysOnTheScreen) {
  OpenWith(NumberedRows(60));
  OpenFindWindow();
  const QRect screen = m_findWindow->screen()->availableGeometry();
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
    const QRect frame = dialog.Window()->frameGeometry();
    const int top = c.dialogAt == DialogAt::kTop      ? screen.top()
                    : c.dialogAt == DialogAt::kBottom ? screen.bottom() + 1 - frame.height()
                                                      : screen.center().y() - frame.height() / 2;
    dialog.Window()->move(frame.left(), top);
    const int lastShown = List()->viewport()->height() / List()->RowHeight() - 1;
    const int row = c.pageRow == PageRow::kFirst  ? 0
                    : c.pageRow == PageRow::kLast ? lastShown
                                                  : lastShown / 2;
    CoverRow(row);
    Search(RowText(row), false);
    if (c.trigger == Trigger::kF3InTheList) {
      List()->setFocus();
      QTest::keyClick(List(), Qt::Key_F3);
    } else {
      Press(c.trigger == Trigger::kNextButton ? kIdFindNext : kIdFindPrevious);
    }
    ASSERT_EQ(List()->SelectedItem(), row);
    EXPECT_FALSE(FindFrame().intersects(RowOnScreen(row)))
        << "the window covers the row at " << RowOnScreen(row).y();
    EXPECT_TRUE(screen.contains(FindFrame()));
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(FindTest, AWindowOffTheFoundRowStaysWhereTheUserPutIt) {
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
    if (c.coveredRow >= 0) {
      CoverRow(c.coveredRow);
    } else {
      m_findWindow->windowHandle()->setFramePosition(dialog.Window()->frameGeometry().topRight() +
                                                     QPoint(10, 0));
    }
    const QRect placed = FindFrame();
    Search(RowText(12), false);
    Press(kIdFindNext);
    ASSERT_EQ(List()->SelectedItem(), 12);
    EXPECT_EQ(FindFrame(), placed);
  }
}

}  // namespace
