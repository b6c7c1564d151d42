#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QImage>
#include <QTextDocument>
#include <QToolTip>
#include <string>

#include "tests/ui/main_dialog_fixture.h"

namespace {

// Row 0's comp and phrase are too wide for their columns (80 and 500 pixels), row 1's fit.
const std::string kLongComp(20, 'w');
const std::string kLongPhrase = "<b>bold</b>   and  " + std::string(80, 'W');
const std::string kSample = kLongComp + " = " + kLongPhrase + "\r\nx = short\r\n";

class CutTextTest : public MainDialogTest {
 protected:
  void SetUp() override { OpenWith(kSample); }

  // Rests the pointer on the cell and returns the tip's text as the user reads it, or "none".
  std::string TipAt(int row, int x) {
    // A tip goes a moment after it is told to, so each rest starts with none showing.
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    const QPoint point(x, List()->ItemRect(row).center().y());
    QHelpEvent rest(QEvent::ToolTip, point, List()->viewport()->mapToGlobal(point));
    QApplication::sendEvent(List()->viewport(), &rest);
    if (!QToolTip::isVisible()) return "none";
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    // The table that sets the tip's width stands in lines of its own in the plain text.
    std::string text = shown.toPlainText().toStdString();
    if (text.starts_with('\n')) text.erase(0, 1);
    if (text.ends_with('\n')) text.pop_back();
    return text;
  }

  // Whether the row has ink between x `left` and `right` in the upper or the lower half of
  // its text line.
  bool Inked(const QImage& image, int row, int left, int right, bool upper) {
    const QRect rect = List()->ItemRect(row);
    const int middle = rect.center().y();
    const int top = upper ? rect.top() + 3 : middle + 1;
    const int bottom = upper ? middle - 1 : rect.bottom() - 3;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x < right; ++x) {
        if (qGray(image.pixel(x, y)) < 128) return true;
      }
    }
    return false;
  }
};

TEST_F(CutTextTest, ACutCompOrPhraseEndsInAnEllipsisInsideItsColumn) {
  Edit(kIdCompEdit)->setFocus();  // away from the list, whose first row shows the focus
  const QImage image = List()->viewport()->grab().toImage();
  // Each column ends in low dots, not the tall letters that were cut off.
  for (const int columnEnd : {80, 580}) {
    SCOPED_TRACE(columnEnd);
    EXPECT_FALSE(Inked(image, 0, columnEnd - 8, columnEnd, true));
    EXPECT_TRUE(Inked(image, 0, columnEnd - 14, columnEnd, false));
    EXPECT_TRUE(Inked(image, 0, columnEnd - 40, columnEnd - 20, true)) << "letters before it";
  }
  EXPECT_FALSE(Inked(image, 1, 20, 80, false)) << "a comp that fits is drawn as it is";
}

TEST_F(CutTextTest, RestingOnACutCellShowsItsWholeTextInATip) {
  EXPECT_EQ(TipAt(0, 40), kLongComp);
  EXPECT_EQ(TipAt(0, 300), kLongPhrase) << "markup and blanks shown as they are";
  EXPECT_EQ(TipAt(1, 40), "none") << "a text that fits needs no tip";
  EXPECT_EQ(TipAt(1, 300), "none");
  EXPECT_EQ(TipAt(3, 40), "none") << "below the last row";
  List()->Header()->resizeSection(0, 400);
  EXPECT_EQ(TipAt(0, 40), "none") << "the widened column holds the comp whole";
  EXPECT_EQ(TipAt(0, 600), kLongPhrase);
}

// A phrase of words, which a tip may wrap.
const std::string kWordyPhrase =
    "A phrase too long for its column: it ends in an ellipsis, and resting the pointer on it "
    "shows the whole of it in a tip.";

class CutWordyTextTest : public CutTextTest {
 protected:
  void SetUp() override { OpenWith("long = " + kWordyPhrase + "\r\n"); }
};

TEST_F(CutWordyTextTest, ALongTextsTipIsAReadableLineWide) {
  ASSERT_EQ(TipAt(0, 300), kWordyPhrase);
  const QWidget* tip = nullptr;
  for (const QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget->inherits("QTipLabel")) tip = widget;
  }
  ASSERT_NE(tip, nullptr);
  // Left to itself Qt wraps such a tip into a column a few words wide.
  EXPECT_GT(tip->width(), 400);
}

}  // namespace
