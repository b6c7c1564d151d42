// The dialogs under the desktop's colour scheme and font size.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionButton>
#include <QTest>
#include <cmath>
#include <string>

#include "platform/qt/dialog_units.h"
#include "platform/qt/dialog_window.h"
#include "platform/system_colors.h"
#include "tests/ui/desktop_look.h"
#include "tests/ui/main_dialog_fixture.h"
#include "ui/about_dlg.h"

namespace {

// Three short rows: the colour test selects row 1, compares it with unselected row 0, and looks
// for bare list below row 2.
constexpr char kSample[] = "ab = WWWW\r\nabc = WWWW\r\nxyz = WWWW\r\n";

struct SchemeCase {
  const char* name;
  QPalette palette;
  bool defaultLight;
  // The rows' background and text, unselected and selected with the focus in the list.
  QColor rowBackground;
  QColor rowText;
  QColor selectedBackground;
  QColor selectedText;
};

// Googletest calls this when it registers the parameterised tests, before a fixture has put a
// DesktopLook in place, so the palette read here is the toolkit's own.
std::vector<SchemeCase> SchemeCases() {
  const QPalette toolkit = QApplication::palette();
  const QPalette dark = DarkPalette();
  const QPalette contrast = HighContrastLightPalette();
  const QPalette darkContrast = HighContrastPalette(QColor(0, 0, 0), QColor(255, 255, 255),
                                                    QColor(0, 255, 255), QColor(0, 0, 0));
  // For these schemes the expected row colours are simply the palette's roles, so a new scheme
  // needs no colours spelled out.
  const auto fromPalette = [](const char* name, const QPalette& palette) {
    return SchemeCase{name,
                      palette,
                      false,
                      palette.color(QPalette::Base),
                      palette.color(QPalette::Text),
                      palette.color(QPalette::Highlight),
                      palette.color(QPalette::HighlightedText)};
  };
  // The default light scheme is the exception: its rows have fixed colours, with a selected row in
  // red on blue whatever the palette's highlight is.
  return {
      {"ToolkitDefaultLight", toolkit, true, QColor(255, 255, 255), QColor(0, 0, 0),
       QColor(0, 0, 255), QColor(255, 0, 0)},
      fromPalette("Dark", dark),
      fromPalette("HighContrastLight", contrast),
      fromPalette("HighContrastDark", darkContrast),
  };
}

class ColorSchemeTest : public MainDialogTest, public testing::WithParamInterface<SchemeCase> {
 protected:
  // Passes the current font size back in, so only the palette changes. The member is built before
  // SetUp runs, so the dialog opens under the scheme.
  ColorSchemeTest() : look(GetParam().palette, QApplication::font().pointSizeF()) {}
  void SetUp() override { OpenWith(kSample); }

  QImage Snapshot() { return List()->viewport()->grab().toImage(); }
  // Samples close to the row's right end, which the sample's short phrases leave free of text.
  QColor Background(const QImage& image, int row) {
    const QRect rect = List()->ItemRect(row);
    return image.pixelColor(rect.right() - 2, rect.center().y());
  }
  // Looks for one pixel of exactly this colour in the first column, as blended pixels at the
  // letters' edges match neither text nor background. The row's outer lines are left out: a
  // 20-pixel row starting at 0 is searched from y 2 to 17.
  bool RowHasPixel(const QImage& image, int row, QColor color) {
    const QRect rect = List()->ItemRect(row);
    for (int y = rect.top() + 2; y < rect.bottom() - 1; ++y) {
      for (int x = 2; x < 80; ++x) {
        if (image.pixelColor(x, y) == color) return true;
      }
    }
    return false;
  }

  DesktopLook look;
};

TEST_P(ColorSchemeTest, RowsTakeTheSchemesColoursUnlessItIsTheDefaultLightOne) {
  const SchemeCase& scheme = GetParam();
  EXPECT_EQ(platform::HasDefaultLightColors(), scheme.defaultLight);
  // Must precede the snapshot, which is a still image and would not show a later selection.
  ClickRow(1);  // selected, with the focus in the list
  const QImage image = Snapshot();
  EXPECT_EQ(Background(image, 0), scheme.rowBackground);
  EXPECT_TRUE(RowHasPixel(image, 0, scheme.rowText)) << "the text of an unselected row";
  EXPECT_EQ(Background(image, 1), scheme.selectedBackground);
  EXPECT_TRUE(RowHasPixel(image, 1, scheme.selectedText)) << "the text of the selected row";
  const QPoint belowTheRows(10, List()->ItemRect(2).bottom() + 20);
  EXPECT_EQ(image.pixelColor(belowTheRows), QApplication::palette().color(QPalette::Base))
      << "where no row lies, the list's background is the scheme's";
}

INSTANTIATE_TEST_SUITE_P(Schemes, ColorSchemeTest, testing::ValuesIn(SchemeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether every text of the window shows whole in its control, and every control lies
// inside the window.
void ExpectNothingCut(const QWidget* window) {
  // findChildren also returns nested widgets. Their geometry is relative to their own parent, so
  // the check below skips those that are not direct children of the window.
  for (const QWidget* control : window->findChildren<QWidget*>()) {
    if (control->parentWidget() != window || !control->isVisible()) continue;
    SCOPED_TRACE(control->metaObject()->className());
    EXPECT_TRUE(window->rect().contains(control->geometry())) << "inside the window";
    const QFontMetrics metrics(control->font());
    const QStyle* style = control->style();
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    // The style tells how much room is left for the text once the frame, or a check box's
    // indicator, is taken off. A check box is an abstract button too, so it needs its own
    // sub-element here.
    if (button != nullptr) {
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      const QStyle::SubElement contents = qobject_cast<const QCheckBox*>(button)
                                              ? QStyle::SE_CheckBoxContents
                                              : QStyle::SE_PushButtonContents;
      const QRect area = style->subElementRect(contents, &option, button);
      SCOPED_TRACE(button->text().toStdString());
      EXPECT_LE(metrics.horizontalAdvance(button->text()), area.width());
      EXPECT_LE(metrics.height(), area.height());
    } else if (const auto* label = qobject_cast<const QLabel*>(control)) {
      // Text is measured as a single line, so a label that relied on wrapping would fail here.
      if (label->text().isEmpty()) continue;
      SCOPED_TRACE(label->text().toStdString());
      EXPECT_LE(metrics.horizontalAdvance(label->text()), label->contentsRect().width());
      EXPECT_LE(metrics.height(), label->contentsRect().height());
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
      // Only the height counts, because a line edit scrolls text that is too wide. The frame is
      // taken off at top and bottom.
      EXPECT_LE(metrics.height(),
                edit->height() - 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    }
  }
}

class FontSizeTest : public MainDialogTest, public testing::WithParamInterface<double> {
 protected:
  // Keeps the current palette and changes only the font size, before SetUp opens the dialog.
  FontSizeTest() : look(QApplication::palette(), GetParam()) {}
  void SetUp() override { OpenWith(kSample); }

  // How much larger than at the toolkit's own 9 points everything is to be.
  double Scale() const { return GetParam() / 9; }
  // Rounds to the nearest pixel: at 10.5 points a 20-pixel row becomes 23.33, so 23, and an
  // 80-pixel column becomes 93.
  int Scaled(int pixels) const { return static_cast<int>(std::lround(pixels * Scale())); }

  DesktopLook look;
};

TEST_P(FontSizeTest, TheMainDialogGrowsWithTheDesktopsFontAndCutsNoText) {
  platform::DialogWindow* window = dialog.Window();
  // 10 points at 96 dots per inch are 13.33 pixels, so 13 at the 9-point size and 18 at 12 points.
  // Dividing by 72.0 keeps the fraction until the final rounding.
  EXPECT_EQ(QFontInfo(window->font()).pixelSize(), std::lround(10 * 96 / 72.0 * Scale()))
      << "Arial 10 point, grown";
  const platform::DialogUnits units(window->font());
  EXPECT_EQ(window->size(), QSize(units.ToPixelsX(431), units.ToPixelsY(291)));
  // The size check above takes its units from the window's own font and would also pass if that
  // font had not grown. This one does not depend on the font: at 12 points the width must be at
  // least 1034, with a tenth allowed for rounding and letter widths.
  EXPECT_GE(window->width(), static_cast<int>(862 * Scale() * 0.9));
  ExpectNothingCut(window);

  const QFontMetrics metrics(List()->font());
  EXPECT_EQ(List()->RowHeight(), Scaled(20));
  EXPECT_GE(List()->RowHeight(), metrics.height());
  EXPECT_GE(List()->Header()->height(), metrics.height());
  // The header and the dialog's own view of the column must agree, so both are compared with the
  // same scaled width. The second column has only a lower bound and may be wider.
  EXPECT_EQ(List()->Header()->sectionSize(0), Scaled(80));
  EXPECT_EQ(List()->ColumnWidth(0), Scaled(80)) << "as the dialog's code is told it";
  EXPECT_GE(List()->Header()->sectionSize(1), Scaled(500));
}

TEST_P(FontSizeTest, TheFindWindowAndTheAboutBoxGrowAndCutNoText) {
  QTest::keyClick(List(), Qt::Key_F, Qt::ControlModifier);
  // The find window is a child of the main one, so it is looked up there rather than among the
  // top-level widgets.
  auto* find = dialog.Window()->findChild<platform::DialogWindow*>();
  ASSERT_NE(find, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(find));
  {
    SCOPED_TRACE("Find");
    ExpectNothingCut(find);
  }
  // Closes the find window before the about box opens, so the two are checked one at a time.
  QTest::keyClick(find->Control(kIdFindText), Qt::Key_Escape);

  CAboutDlg about;
  about.Create();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(about.Window()));
  SCOPED_TRACE("About");
  ExpectNothingCut(about.Window());
  about.Window()->close();
}

INSTANTIATE_TEST_SUITE_P(DesktopPoints, FontSizeTest, testing::Values(9.0, 10.5, 12.0, 14.0, 16.0),
                         [](const auto& info) {
                           // Test names may not hold a dot, so the size is multiplied by ten: 10.5
                           // gives Points105 and 9.0 gives Points90.
                           return "Points" + std::to_string(static_cast<int>(info.param * 10));
                         });

}  // namespace
