// The main dialog on a 1920 x 1080 screen at a scale factor of 2, where 960 x 540 pixels of
// the program's own are too few for the template's 862 x 546.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <cstdlib>

#include "platform/qt/dialog_window.h"
#include "platform/qt/virtual_list_view.h"
#include "res/resource_ids.h"
#include "tests/ui/test_application.h"
#include "tests/ui/test_platform.h"
#include "ui/main_dlg.h"

namespace {

class SmallScreenTest : public testing::Test {
 protected:
  static QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

  // The wait matters because the tests read frame positions, which are settled only once the
  // window is on the screen. A failed ASSERT returns from Open alone, so the calling test would
  // still run on.
  static void Open(CMainDlg& dialog) {
    dialog.Create();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.Window()));
  }

  TestApplication application;
};

// The other tests' numbers rest on this screen: 1920 / 2 = 960 and 1080 / 2 = 540. If the
// configuration or the scale does not take effect, this test tells that apart from a layout
// failure.
TEST_F(SmallScreenTest, TheScreenIsAsSmallAsItShouldBe) {
  ASSERT_EQ(Available().size(), QSize(960, 540));
  EXPECT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
}

TEST_F(SmallScreenTest, TheDialogOpensWithinTheScreenWithAShorterList) {
  CMainDlg dialog;
  Open(dialog);
  platform::DialogWindow* window = dialog.Window();
  EXPECT_TRUE(Available().contains(window->frameGeometry())) << "frame and all";
  const QRect add(window->mapToGlobal(window->Control(kIdAdd)->geometry().topLeft()),
                  window->Control(kIdAdd)->size());
  EXPECT_TRUE(Available().contains(add)) << "the Add button is on the screen";
  // The list alone gives up the missing height: a window 500 high, say, has a shortfall of 46 and
  // a list of 432.
  const int shortfall = 546 - window->height();
  EXPECT_GT(shortfall, 0);
  EXPECT_EQ(window->width(), 862) << "the width fits as it is";
  EXPECT_EQ(window->Control(kIdPhraseList)->height(), 478 - shortfall);
  EXPECT_EQ(window->minimumSize(), window->size()) << "no smaller than the screen allows";
}

TEST_F(SmallScreenTest, ASecondCopyOpensAStepAwayAndStillOnTheScreen) {
  CMainDlg first;
  Open(first);
  CMainDlg second;
  Open(second);
  EXPECT_NE(second.Window()->pos(), first.Window()->pos());
  EXPECT_EQ(second.Window()->pos().y() - first.Window()->pos().y(), 32);
  EXPECT_TRUE(Available().contains(second.Window()->frameGeometry()));
  EXPECT_TRUE(second.Window()->Control(kIdAdd)->isVisible());
}

}  // namespace

int main(int argc, char** argv) {
  // This call and the next set environment variables that Qt reads while the QApplication is
  // constructed, so both must come before it.
  SetUpTestPlatform("full-hd.json");
  setenv("QT_SCALE_FACTOR", "2", 1);
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
