// Where the Find window stands: above the main dialog, off the row it finds, on the screen.
// Window geometry and modality are the Qt backend's own here; the Win32 backend has its own
// placement tests.
#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>
#include <QWindow>
#include <string>
#include <vector>

#include "platform/qt/dialog_window.h"
#include "platform/qt/virtual_list_view.h"
#include "tests/ui/find_test.h"

namespace {

class FindPlacementTest : public FindTest {
 protected:
  platform::DialogWindow* FindDialogWindow() {
    return dialog.Window()->findChild<platform::DialogWindow*>();
  }
  platform::VirtualListView* List() { return dialog.Window()->List(kIdPhraseList); }

  // Where the row shows on the screen: the part of it inside the list's visible area.
  QRect RowOnScreen(int row) {
    const QWidget* viewport = List()->viewport();
    const QRect shown = List()->ItemRect(row) & viewport->rect();
    return QRect(viewport->mapToGlobal(shown.topLeft()), shown.size());
  }

  // The Find window's frame on the screen, as the window system knows it.
  QRect FindFrame() { return FindDialogWindow()->windowHandle()->frameGeometry(); }

  // Moves the Find window so that its middle lies on the middle of the row.
  void CoverRow(int row) {
    const QRect frame = FindFrame();
    FindDialogWindow()->windowHandle()->setFramePosition(RowOnScreen(row).center() -
                                                         frame.center() + frame.topLeft());
    ASSERT_TRUE(FindFrame().intersects(RowOnScreen(row)));
  }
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

std::string RowText(int row) {
  return QString("row %1").arg(row, 2, 10, QChar('0')).toStdString();
}

// The box belongs to the window the user is in: the window manager gives the focus back to
// it, so that Escape then closes the Find window and not the editor.
TEST_F(FindPlacementTest, ItsMessageBelongsToTheFindWindowAboveTheModalMainDialog) {
  OpenWithAmbiguousEncoding(kFindSample);
  // The program runs the main dialog modally; the Find window stays usable above it.
  dialog.Window()->hide();
  dialog.Window()->setWindowModality(Qt::ApplicationModal);
  dialog.Window()->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.Window()));
  OpenFindWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(FindDialogWindow()));
  Search("nowhere", false);
  Press(kIdFindNext);
  ASSERT_EQ(Messages(), std::vector<std::string>{Message(kIdsFindNotFound)});
  EXPECT_EQ(boxes.Owners(), std::vector<std::string>{findWindow->Title()});
}

// Where the main dialog stands on the screen, and which row of its first page is found.
enum class DialogAt { kMiddle, kTop, kBottom };
enum class PageRow { kFirst, kMiddle, kLast };
enum class Trigger { kNextButton, kPreviousButton, kF3InTheList };

TEST_F(FindPlacementTest, TheWindowMovesOffTheRowItFindsAndStaysOnTheScreen) {
  OpenWith(NumberedRows(60));
  OpenFindWindow();
  const QRect screen = FindDialogWindow()->screen()->availableGeometry();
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
      PressInList(ui_driver::Key::kF3);
    } else {
      Press(c.trigger == Trigger::kNextButton ? kIdFindNext : kIdFindPrevious);
    }
    ASSERT_EQ(List()->SelectedItem(), row);
    EXPECT_FALSE(FindFrame().intersects(RowOnScreen(row)))
        << "the window covers the row at " << RowOnScreen(row).y();
    EXPECT_TRUE(screen.contains(FindFrame()));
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
    if (c.coveredRow >= 0) {
      CoverRow(c.coveredRow);
    } else {
      FindDialogWindow()->windowHandle()->setFramePosition(
          dialog.Window()->frameGeometry().topRight() + QPoint(10, 0));
    }
    const QRect placed = FindFrame();
    Search(RowText(12), false);
    Press(kIdFindNext);
    ASSERT_EQ(List()->SelectedItem(), 12);
    EXPECT_EQ(FindFrame(), placed);
  }
}

}  // namespace
