/*
 * Creates the main dialog on real widgets and checks what its template and setup should give:
 * font, pixel sizes, control positions, tab order, list columns and icon. Everything rests on the
 * dialog units, which are derived from the font: a quarter of its base width across and an eighth
 * of its base height down. A different font therefore moves every control, so the font test is the
 * first to look at when positions fail.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QPushButton>
#include <QTest>

#include "platform/qt/dialog_units.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/virtual_list_view.h"
#include "res/resource_ids.h"
#include "tests/ui/test_application.h"
#include "ui/main_dlg.h"

namespace {

class MainDialogLayoutTest : public testing::Test {
 protected:
  void SetUp() override {
    dialog.Create();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.Window()));
  }

  QWidget* Control(int id) { return dialog.Window()->Control(id); }

  // Declared before the dialog, so that it is constructed first and destroyed last; widgets need a
  // living application.
  TestApplication application;
  CMainDlg dialog;
};

TEST_F(MainDialogLayoutTest, TheTemplateFontGivesTheSameUnitsOnEveryMachine) {
  // "Arial" 10 point resolves to Liberation Sans at 13 pixels, whose 52 letters average 8
  // pixels and whose height is 15.
  const QFontInfo font(dialog.Window()->font());
  EXPECT_EQ(font.family(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(font.pixelSize(), 13);
  const platform::DialogUnits units(dialog.Window()->font());
  EXPECT_EQ(units.BaseWidth(), 8);
  EXPECT_EQ(units.BaseHeight(), 15);
  // 431 * 8 / 4 = 862 and 291 * 15 / 8 = 545.6, which rounds to 546.
  EXPECT_EQ(dialog.Window()->size(), QSize(862, 546));  // 431 x 291 units
}

TEST_F(MainDialogLayoutTest, ControlsStandWhereTheTemplatePutsThem) {
  const platform::DialogTemplate* main =
      platform::FindDialogTemplate(TarnelResources(), kIdMainDialog);
  ASSERT_NE(main, nullptr);
  const platform::DialogUnits units(dialog.Window()->font());
  for (const platform::ControlTemplate& control : main->controls) {
    // Controls that share kNoControlId cannot be told apart by id, so they are left out.
    if (control.id == platform::kNoControlId) continue;
    SCOPED_TRACE(control.id);
    EXPECT_EQ(Control(control.id)->geometry(),
              units.ToPixels(control.x, control.y, control.width, control.height));
  }
  // The loop takes its expected values from DialogUnits itself; these fixed pixels would also show
  // an error in that conversion.
  EXPECT_EQ(Control(kIdPhraseList)->geometry(), QRect(14, 13, 682, 478));
}

TEST_F(MainDialogLayoutTest, TabVisitsSaveBeforeRemoveAllAndAddIsTheDefault) {
  // Ten stops and then the list again, so the way round from the last control to the first is
  // checked too. The first comparison comes before any Tab and checks the initial focus.
  const int expected[] = {kIdPhraseList, kIdAdd,       kIdDel,       kIdModify,
                          kIdSave,       kIdRemoveAll, kIdCompEdit,  kIdPhraseEdit,
                          kIdAbout,      kIdEncoding,  kIdPhraseList};
  for (int id : expected) {
    EXPECT_EQ(dialog.Window()->ControlId(QApplication::focusWidget()), id);
    // Sent to whichever widget has the focus now, since each Tab moves it on.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  EXPECT_TRUE(static_cast<QPushButton*>(Control(kIdAdd))->isDefault());
}

TEST_F(MainDialogLayoutTest, TheListHasTheCompAndPhraseColumns) {
  EXPECT_EQ(dialog.Window()->List(kIdPhraseList)->RowHeight(), 20) << "pixels, every row";
  QHeaderView* header = dialog.Window()->List(kIdPhraseList)->Header();
  // Stops the test here on a wrong count, before sections 0 and 1 are read.
  ASSERT_EQ(header->count(), 2);
  EXPECT_EQ(header->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("comp"));
  EXPECT_EQ(header->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("phrase"));
  EXPECT_EQ(header->sectionSize(0), 80);
  EXPECT_EQ(header->sectionSize(1), 500);
}

TEST_F(MainDialogLayoutTest, TheCaptionCarriesTheApplicationIconInBothSizes) {
  const QList<QSize> sizes = dialog.Window()->windowIcon().availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(32, 32)));
  EXPECT_TRUE(sizes.contains(QSize(16, 16)));
  EXPECT_EQ(dialog.Window()->windowTitle(), QStringLiteral("TarnelDemo"));
}

}  // namespace
