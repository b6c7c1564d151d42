/*
 * Checks where the dialog's controls go when its window is resized or maximised, and where further
 * copies of the window open. The fixture notes the geometry of nine controls right after opening,
 * and the tests compare later geometry with that record. Expected shifts are therefore totals
 * since opening, not steps from the previous resize. The header checks add that the two columns
 * together fill the list's width.
 */
#include <gtest/gtest.h>

#include <QScreen>

#include "tests/ui/main_dialog_fixture.h"

namespace {

// The main dialog opens at its template's size, 862 x 546 pixels, on a 1920 x 1080 screen.
class MainDialogResizeTest : public MainDialogTest {
 protected:
  void SetUp() override {
    OpenWith("ab = first\r\n");
    for (int id : {kIdPhraseList, kIdAdd, kIdDel, kIdModify, kIdSave, kIdRemoveAll, kIdCompEdit,
                   kIdPhraseEdit, kIdAbout}) {
      // Geometry is relative to the parent widget, so moving the window itself does not count as a
      // change.
      m_opened[id] = Control(id)->geometry();
    }
  }

  // How each control moved and grew since the dialog opened: x, y, width, height.
  std::vector<int> Change(int id) {
    const QRect now = Control(id)->geometry();
    // An id that SetUp did not record would get an empty rectangle here, and its whole position
    // and size would show as change.
    const QRect& then = m_opened[id];
    return {now.x() - then.x(), now.y() - then.y(), now.width() - then.width(),
            now.height() - then.height()};
  }

  // `dx` and `dy` are the window's size less 862 x 546: at 900 x 560 they are 38 and 14, even
  // though the window was 1200 x 800 just before.
  void ExpectControlsFollow(int dx, int dy) {
    const struct {
      int id;
      std::vector<int> change;
    } expected[] = {
        {kIdPhraseList, {0, 0, dx, dy}},  // takes the room
        {kIdDel, {dx, 0, 0, 0}},          // the buttons keep to the right edge
        {kIdModify, {dx, 0, 0, 0}},      {kIdRemoveAll, {dx, 0, 0, 0}}, {kIdSave, {dx, 0, 0, 0}},
        {kIdAbout, {dx, 0, 0, 0}},       {kIdAdd, {dx, dy, 0, 0}},  // and Add to the bottom right
        {kIdCompEdit, {0, dy, 0, 0}},                               // the boxes keep to the bottom
        {kIdPhraseEdit, {0, dy, dx, 0}},  // and the phrase box grows with the width
    };
    for (const auto& control : expected) {
      EXPECT_EQ(Change(control.id), control.change) << "control " << control.id;
    }
  }

  std::map<int, QRect> m_opened;
};

TEST_F(MainDialogResizeTest, TheListTakesTheRoomAndTheRestKeepToTheirEdges) {
  ASSERT_EQ(dialog.Window()->size(), QSize(862, 546));
  dialog.Window()->resize(1200, 800);
  ExpectControlsFollow(338, 254);
  EXPECT_EQ(List()->Header()->sectionSize(0), 80);
  EXPECT_EQ(List()->Header()->length(), List()->viewport()->width())
      << "the phrase column takes the width, to the list's edge";
  dialog.Window()->resize(900, 560);
  ExpectControlsFollow(38, 14);
  EXPECT_EQ(List()->Header()->length(), List()->viewport()->width());
  List()->Header()->resizeSection(0, 120);
  EXPECT_EQ(List()->Header()->length(), List()->viewport()->width())
      << "a wider comp column leaves the phrase column the rest";
  // Back to the opening width, so that the last check sees both columns as they were at the start.
  List()->Header()->resizeSection(0, 80);
  dialog.Window()->resize(400, 300);
  EXPECT_EQ(dialog.Window()->size(), QSize(862, 546)) << "no smaller than the template";
  ExpectControlsFollow(0, 0);
  EXPECT_EQ(List()->Header()->sectionSize(1), 500);
}

TEST_F(MainDialogResizeTest, MaximisedItFillsTheScreensFreeArea) {
  EXPECT_TRUE(dialog.Window()->windowFlags() & Qt::WindowMaximizeButtonHint);
  dialog.Window()->showMaximized();
  const QRect available = dialog.Window()->screen()->availableGeometry();
  // The window system may maximise later than the call returns, so the size is read only once the
  // frame fills the area.
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Window()->frameGeometry() == available; }));
  const QSize size = dialog.Window()->size();
  // size() leaves out the window frame, as did the 862 x 546 it is compared with.
  ExpectControlsFollow(size.width() - 862, size.height() - 546);
  const QRect add = Control(kIdAdd)->geometry();
  EXPECT_EQ(size.width() - add.right(), 862 - m_opened[kIdAdd].right());
}

TEST_F(MainDialogResizeTest, AnotherCopyOpensAStepAwayAndNothingOfItStays) {
  const QPoint first = dialog.Window()->pos();
  {
    // Lives only to the end of this block; its destruction has to free the place before the third
    // copy opens.
    CMainDlg second;
    second.Create();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second.Window()));
    EXPECT_EQ(second.Window()->pos() - first, QPoint(32, 32));
    EXPECT_EQ(second.Window()->size(), dialog.Window()->size());
  }
  CMainDlg third;
  third.Create();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(third.Window()));
  EXPECT_EQ(third.Window()->pos() - first, QPoint(32, 32)) << "the second's place is free again";
}

}  // namespace
