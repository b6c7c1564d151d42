/*
 * Grabs the list's viewport into an image and judges the drawing by its pixels: the background and
 * text colours of a row, the focus rectangle, and where the phrase text begins and ends. The
 * fixture opens the same three rows for each test, and the helpers look inside the rectangle that
 * the list reports for a row. An image is a still copy, so a test has to take a new one after it
 * moves the focus, resizes a column or scrolls.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>
#include <functional>

#include "tests/ui/main_dialog_fixture.h"

namespace {

constexpr char kSample[] = "ab = WWWW\r\nabc = WWWW\r\nxyz = WWWW\r\n";

class MainDialogPaintTest : public MainDialogTest {
 protected:
  void SetUp() override { OpenWith(kSample); }

  QImage Snapshot() { return List()->viewport()->grab().toImage(); }

  // Whether some pixel of the part [left, right) of the row passes `test`.
  bool RowHasPixel(const QImage& image, int row, int left, int right,
                   const std::function<bool(QColor)>& test) {
    // QRect::bottom() is the last row of pixels inside the rectangle, hence the <=, while `right`
    // is exclusive.
    const QRect rect = List()->ItemRect(row);
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      for (int x = left; x < right; ++x) {
        if (test(image.pixelColor(x, y))) return true;
      }
    }
    return false;
  }

  // The first column, from `from` on, in which the row has a text pixel.
  int FirstTextColumn(const QImage& image, int row, int from, QColor background) {
    // Goes column by column, so the result is the leftmost text pixel at whatever height it lies.
    // Anything not exactly `background` counts, a blended glyph edge or a focus dot too.
    const QRect rect = List()->ItemRect(row);
    for (int x = from; x < image.width(); ++x) {
      for (int y = rect.top(); y <= rect.bottom(); ++y) {
        if (image.pixelColor(x, y) != background) return x;
      }
    }
    // Divided by ten this gives 0, so the callers' comparisons with 8 and 20 fail when no text is
    // found.
    return -1;
  }

  // Holds only for a row whose phrase ends before the right edge; with a longer one the sample
  // could hit a letter.
  QColor Background(const QImage& image, int row) {
    // Past the end of the phrase text, inside the row.
    return image.pixelColor(List()->ItemRect(row).right() - 2, List()->ItemRect(row).center().y());
  }
};

// Ranges leave room for glyph pixels slightly blended with the background. The selection's blue
// (0, 0, 255) passes none of the three tests, so it is never taken for text.
bool IsRed(QColor c) {
  return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}
bool IsWhite(QColor c) {
  return c.red() > 220 && c.green() > 220 && c.blue() > 220;
}
bool IsBlack(QColor c) {
  return c.red() < 50 && c.green() < 50 && c.blue() < 50;
}

TEST_F(MainDialogPaintTest, RowsTakeTheColoursOfTheirState) {
  ClickRow(1);  // the list takes the focus
  QImage image = Snapshot();
  EXPECT_EQ(Background(image, 1), QColor(0, 0, 255));
  EXPECT_TRUE(RowHasPixel(image, 1, 0, 80, IsRed)) << "selected, list focused: red text";
  EXPECT_EQ(Background(image, 0), QColor(255, 255, 255));
  EXPECT_TRUE(RowHasPixel(image, 0, 0, 80, IsBlack)) << "unselected: black text";
  EXPECT_FALSE(RowHasPixel(image, 0, 0, 80, IsRed));

  Edit(kIdPhraseEdit)->setFocus();
  image = Snapshot();
  EXPECT_EQ(Background(image, 1), QColor(0, 0, 255));
  EXPECT_TRUE(RowHasPixel(image, 1, 0, 80, IsWhite)) << "selected, focus elsewhere: white text";
  EXPECT_FALSE(RowHasPixel(image, 1, 0, 80, IsRed));
}

TEST_F(MainDialogPaintTest, AtStartTheFirstRowShowsTheFocusWithNoRowSelected) {
  ASSERT_TRUE(List()->hasFocus());
  EXPECT_EQ(List()->SelectedItem(), -1);
  // Takes its own snapshot at each call, so the same lambda serves before and after the focus
  // moves.
  const auto dotsOnTopEdge = [&](int row) {
    const QImage image = Snapshot();
    const QRect rect = List()->ItemRect(row);
    int dots = 0;
    for (int x = rect.left(); x < rect.right(); ++x)
      dots += IsBlack(image.pixelColor(x, rect.top()));
    return dots;
  };
  // More than 100 dots cannot fit in a first column 80 pixels wide, so the rectangle must run on
  // into the phrase column.
  EXPECT_GT(dotsOnTopEdge(0), 100) << "a dotted focus rectangle on the first row";
  EXPECT_EQ(dotsOnTopEdge(1), 0);
  EXPECT_EQ(Background(Snapshot(), 0), QColor(255, 255, 255)) << "the row itself stays white";

  Edit(kIdCompEdit)->setFocus();
  EXPECT_EQ(dotsOnTopEdge(0), 0) << "only while the list has the focus";
}

TEST_F(MainDialogPaintTest, WideningColumnZeroMovesThePhraseColumn) {
  const QColor white(255, 255, 255);
  // The comp "abc" ends well before x 40; the phrase is the next text to the right. (Row 0
  // holds the focus rectangle.)
  EXPECT_EQ(FirstTextColumn(Snapshot(), 1, 40, white) / 10, 8);
  // Dividing by ten accepts 200 to 209 here and 80 to 89 above, which leaves room for a small text
  // margin.
  List()->Header()->resizeSection(0, 200);
  EXPECT_EQ(FirstTextColumn(Snapshot(), 1, 40, white) / 10, 20);
}

TEST_F(MainDialogPaintTest, ThePhraseColumnFollowsTheListScrolledSideways) {
  const QColor white(255, 255, 255);
  List()->Header()->resizeSection(0, 300);
  QScrollBar* sideways = List()->horizontalScrollBar();
  ASSERT_GT(sideways->maximum(), 0) << "the columns are wider than the list";
  sideways->setValue(100);
  // The phrase column starts at 300 - 100 = 200 in the viewport.
  EXPECT_EQ(FirstTextColumn(Snapshot(), 1, 40, white) / 10, 20);
}

TEST_F(MainDialogPaintTest, ALongPhraseIsDrawnToTheRowsEdgeAndClippedThere) {
  Type(kIdCompEdit, "ab");
  Type(kIdPhraseEdit, QString(1000, 'W'));
  // The sample already holds "ab", so Add asks before it replaces the phrase; the answer must be
  // ready before the click.
  Answer("OK");
  Click(kIdAdd);
  // Without the list's focus no dotted rectangle adds black pixels to a row.
  Edit(kIdCompEdit)->setFocus();
  List()->SelectItem(2);  // keep row 0 plain white
  const QImage image = Snapshot();
  const int rowEnd = List()->ItemRect(0).right();
  EXPECT_TRUE(RowHasPixel(image, 0, rowEnd - 60, rowEnd, IsBlack));
  EXPECT_FALSE(RowHasPixel(image, 1, 200, rowEnd, IsBlack)) << "the short phrase stops early";
}

}  // namespace
