#pragma once

#include <QAccessibleTableInterface>
#include <QAccessibleWidget>
#include <cstdint>
#include <map>
#include <utility>

namespace platform {

class VirtualListView;

// What assistive technology sees of a VirtualListView: a table with a header cell for each
// column, then a row for each entry holding a cell for each column. Rows and cells are made
// only when a screen reader asks for them, so a million rows cost no more than ten.
class AccessibleList final : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit AccessibleList(VirtualListView* view);
  ~AccessibleList() override;

  VirtualListView* View() const;
  // The row's interface; the cell's, with row -1 for the column's header cell. Null for a
  // row or column the list does not have.
  QAccessibleInterface* Row(int32_t row) const;
  QAccessibleInterface* Cell(int32_t row, int column) const;

  // The children are the header cells, then the rows.
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  // The current cell: the first of the row the keys move on from.
  QAccessibleInterface* focusChild() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override { return Cell(row, column); }
  int selectedCellCount() const override;
  QList<QAccessibleInterface*> selectedCells() const override;
  QString columnDescription(int column) const override;
  QString rowDescription(int) const override { return QString(); }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override;
  int columnCount() const override;
  int rowCount() const override;
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override;
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int row) const override;
  // Selecting a row from assistive technology is a click on it.
  bool selectRow(int row) override;
  bool selectColumn(int) override { return false; }
  bool unselectRow(int row) override;
  bool unselectColumn(int) override { return false; }
  // The rows are numbered anew: every row and cell made so far goes.
  void modelChange(QAccessibleTableModelChangeEvent* event) override;

 private:
  template <typename Key, typename Make>
  QAccessibleInterface* Cached(std::map<Key, QAccessible::Id>& cache, Key key, Make make) const;
  void DropRows();

  mutable std::map<int32_t, QAccessible::Id> m_rows;
  mutable std::map<std::pair<int32_t, int>, QAccessible::Id> m_cells;
};

// What the list tells assistive technology, when any listens: a row gaining or losing the
// selection, the row the keys move on from, a new row count.
void AnnounceSelection(VirtualListView& view, int32_t row, bool selected);
void AnnounceFocusedRow(VirtualListView& view, int32_t row);
void AnnounceRowsReset(VirtualListView& view);

}  // namespace platform
