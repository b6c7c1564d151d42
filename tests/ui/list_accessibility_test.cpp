/*
 * Reads the main dialog's list through Qt's accessibility interfaces and compares the answers with
 * the list and the edit boxes. SetUp opens the dialog on three entries; the tests then move the
 * focus, select or delete, and ask the interfaces again. Children of the table are counted with
 * the two header cells first, so row r is child 2 + r, while the table interface counts rows from
 * 0.
 */
#include <gtest/gtest.h>

#include <QAccessible>

#include "tests/ui/main_dialog_fixture.h"

namespace {

constexpr char kSample[] = "ab = first\r\nnh = \xE4\xBD\xA0\xE5\xA5\xBD\r\nxyz = third\r\n";

// The main dialog's list as assistive technology reads it. The events it sends reach a screen
// reader only through a platform's bridge, which tests/ui/accessibility_test.py reads.
class ListAccessibilityTest : public MainDialogTest {
 protected:
  void SetUp() override { OpenWith(kSample); }

  QAccessibleInterface* Table() { return QAccessible::queryAccessibleInterface(List()); }
  // Gives null for a position outside the table, as the tests check with the first row past the
  // end.
  QAccessibleInterface* Cell(int row, int column) {
    return Table()->tableInterface()->cellAt(row, column);
  }
};

TEST_F(ListAccessibilityTest, TheListIsATableOfHeaderCellsAndRowsOfCells) {
  QAccessibleInterface* table = Table();
  ASSERT_EQ(table->role(), QAccessible::Table);
  QAccessibleTableInterface* rows = table->tableInterface();
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->rowCount(), 3);
  EXPECT_EQ(rows->columnCount(), 2);
  EXPECT_EQ(table->childCount(), 2 + 3) << "the header cells, then the rows";
  EXPECT_EQ(table->child(0)->role(), QAccessible::ColumnHeader);
  EXPECT_EQ(table->child(1)->text(QAccessible::Name), QStringLiteral("phrase"));

  QAccessibleInterface* phrase = Cell(1, 1);
  EXPECT_EQ(phrase->text(QAccessible::Name), QString::fromUtf8("\xE4\xBD\xA0\xE5\xA5\xBD"));
  EXPECT_EQ(phrase->tableCellInterface()->columnHeaderCells().value(0)->text(QAccessible::Name),
            QStringLiteral("phrase"));
  QAccessibleInterface* row = phrase->parent();
  EXPECT_EQ(row->role(), QAccessible::Row);
  EXPECT_EQ(row->text(QAccessible::Name), QString::fromUtf8("nh, \xE4\xBD\xA0\xE5\xA5\xBD"));
  EXPECT_EQ(table->indexOfChild(row), 2 + 1);
  EXPECT_EQ(row->indexOfChild(phrase), 1);
  // Compares pointers, not contents: the way down from the table and the way up from the cell must
  // meet in the same object.
  EXPECT_EQ(table->child(2 + 1), row) << "a row is made once and kept";
  EXPECT_EQ(Cell(3, 0), nullptr);
}

TEST_F(ListAccessibilityTest, TheFocusedRowIsTheCurrentCellAndTheSelectedOneIsSelected) {
  ASSERT_TRUE(List()->hasFocus());
  EXPECT_TRUE(Cell(0, 0)->state().focused) << "the first row has the focus at start";
  EXPECT_EQ(Table()->focusChild(), Cell(0, 0));
  EXPECT_EQ(Table()->tableInterface()->selectedRowCount(), 0) << "and nothing is selected";

  QTest::keyClick(List(), Qt::Key_Down);
  EXPECT_TRUE(Cell(1, 0)->state().focused);
  EXPECT_FALSE(Cell(0, 0)->state().focused);
  // Column 1 is asked here although the focus is in column 0, because selection covers the whole
  // row.
  EXPECT_TRUE(Cell(1, 1)->state().selected);
  EXPECT_TRUE(Cell(1, 0)->parent()->state().selected);
  EXPECT_EQ(Table()->tableInterface()->selectedRows(), QList<int>{1});
}

TEST_F(ListAccessibilityTest, SelectingARowFromAssistiveTechnologyIsAClick) {
  ASSERT_TRUE(Table()->tableInterface()->selectRow(2));
  EXPECT_EQ(List()->SelectedItem(), 2);
  // Reading the box shows that the selection took the same path as a user's click, which fills the
  // boxes, and did not merely mark the row.
  EXPECT_EQ(Edit(kIdCompEdit)->text(), QStringLiteral("xyz")) << "the boxes show the entry";
  EXPECT_TRUE(Table()->tableInterface()->unselectRow(2));
  EXPECT_EQ(List()->SelectedItem(), -1);
}

TEST_F(ListAccessibilityTest, RowsReadAfterADeletionShowTheEntriesNowThere) {
  // Asking for this cell before the deletion gives row 1 an interface that answers "nh". Once "nh"
  // is deleted, "xyz" moves up from row 2 to row 1, and an answer remembered from before would
  // show here.
  QAccessibleInterface* before = Cell(1, 0);
  ASSERT_EQ(before->text(QAccessible::Name), QStringLiteral("nh"));
  ClickRow(1);
  Click(kIdDel);
  EXPECT_EQ(Table()->tableInterface()->rowCount(), 2);
  EXPECT_EQ(Cell(1, 0)->text(QAccessible::Name), QStringLiteral("xyz"));
  EXPECT_EQ(Cell(2, 0), nullptr);
}

}  // namespace
