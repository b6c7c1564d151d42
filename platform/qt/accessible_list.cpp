/*
 * Presents a virtual list to assistive technology as a table whose row and cell objects are made
 * when first asked for. Two maps hold the ids under which those objects are registered with the
 * toolkit, so a repeated request finds the same object; in cell keys, row -1 stands for the
 * header. The Announce functions reach the table through its view and send the toolkit's events. A
 * reset has to drop the cached rows, since each object is bound to a row number.
 */
#include "platform/qt/accessible_list.h"

#include <QAccessibleEvent>
#include <QHeaderView>
#include <QScrollBar>

#include "platform/qt/accessible_list_cell.h"
#include "platform/qt/accessible_list_row.h"
#include "platform/qt/virtual_list_view.h"

namespace platform {

namespace {

// Asking the toolkit also creates the table if the view has none yet. The result is null when the
// view's interface is of another class.
AccessibleList* AccessibleListOf(VirtualListView& view) {
  return dynamic_cast<AccessibleList*>(QAccessible::queryAccessibleInterface(&view));
}

}  // namespace

AccessibleList::AccessibleList(VirtualListView* view)
    : QAccessibleWidget(view, QAccessible::Table) {}

AccessibleList::~AccessibleList() {
  DropRows();
  for (const auto& [key, id] : m_cells) QAccessible::deleteAccessibleInterface(id);
}

VirtualListView* AccessibleList::View() const {
  return static_cast<VirtualListView*>(widget());
}

// The key is stored unchecked, so callers test its range first. The toolkit owns a registered
// object, which is why only its id is kept and deletion goes by id.
template <typename Key, typename Make>
QAccessibleInterface* AccessibleList::Cached(std::map<Key, QAccessible::Id>& cache, Key key,
                                             Make make) const {
  const auto found = cache.find(key);
  if (found != cache.end()) return QAccessible::accessibleInterface(found->second);
  QAccessibleInterface* made = make();
  cache.emplace(key, QAccessible::registerAccessibleInterface(made));
  return made;
}

QAccessibleInterface* AccessibleList::Row(int32_t row) const {
  if (row < 0 || row >= View()->ItemCount()) return nullptr;
  return Cached(m_rows, row, [&] { return new AccessibleListRow(*this, row); });
}

QAccessibleInterface* AccessibleList::Cell(int32_t row, int column) const {
  if (row < -1 || row >= View()->ItemCount() || column < 0 || column >= columnCount()) {
    return nullptr;
  }
  return Cached(m_cells, std::pair(row, column),
                [&] { return new AccessibleListCell(*this, row, column); });
}

int AccessibleList::childCount() const {
  return columnCount() + rowCount();
}

QAccessibleInterface* AccessibleList::child(int index) const {
  if (index < 0) return nullptr;
  // With 3 columns, indexes 0 to 2 are the header cells and index 3 is row 0.
  if (index < columnCount()) return Cell(-1, index);
  return Row(index - columnCount());
}

// Inverse of child. A data cell gets -1, because child hands out only header cells and rows.
int AccessibleList::indexOfChild(const QAccessibleInterface* child) const {
  if (const auto* row = dynamic_cast<const AccessibleListRow*>(child)) {
    return columnCount() + row->RowIndex();
  }
  if (const auto* cell = dynamic_cast<const AccessibleListCell*>(child)) {
    if (cell->rowIndex() < 0) return cell->columnIndex();
  }
  return -1;
}

// The header and the rows are separate widgets with their own origins, so the screen point is
// mapped into each in turn. A point on neither, such as a scroll bar, gives null.
QAccessibleInterface* AccessibleList::childAt(int x, int y) const {
  const VirtualListView* view = View();
  const QPoint global(x, y);
  const QPoint inHeader = view->Header()->mapFromGlobal(global);
  if (view->Header()->rect().contains(inHeader)) {
    // Beyond the last column logicalIndexAt gives -1, which Cell answers with null.
    return Cell(-1, view->Header()->logicalIndexAt(inHeader.x()));
  }
  const QPoint inRows = view->viewport()->mapFromGlobal(global);
  if (!view->viewport()->rect().contains(inRows)) return nullptr;
  return Row(view->ItemAt(inRows.y()));
}

QAccessibleInterface* AccessibleList::focusChild() const {
  return Cell(View()->FocusedItem(), 0);
}

void* AccessibleList::interface_cast(QAccessible::InterfaceType type) {
  // The cast matters: the table base has its own address inside the object, and the toolkit reads
  // the pointer as that base.
  if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

int AccessibleList::selectedCellCount() const {
  return View()->SelectedItem() >= 0 ? columnCount() : 0;
}

QList<QAccessibleInterface*> AccessibleList::selectedCells() const {
  QList<QAccessibleInterface*> cells;
  const int32_t selected = View()->SelectedItem();
  if (selected < 0) return cells;
  for (int column = 0; column < columnCount(); ++column) cells.append(Cell(selected, column));
  return cells;
}

QString AccessibleList::columnDescription(int column) const {
  return View()->ColumnCaption(column);
}

int AccessibleList::selectedRowCount() const {
  return View()->SelectedItem() >= 0 ? 1 : 0;
}

int AccessibleList::columnCount() const {
  return View()->Header()->count();
}

int AccessibleList::rowCount() const {
  return View()->ItemCount();
}

QList<int> AccessibleList::selectedRows() const {
  const int32_t selected = View()->SelectedItem();
  return selected >= 0 ? QList<int>{selected} : QList<int>{};
}

bool AccessibleList::isRowSelected(int row) const {
  return row >= 0 && row == View()->SelectedItem();
}

bool AccessibleList::selectRow(int row) {
  if (row < 0 || row >= rowCount()) return false;
  View()->SelectAndFocusItem(row);
  View()->EnsureVisible(row, false);
  return true;
}

bool AccessibleList::unselectRow(int row) {
  // DropSelection takes no row, so without this test unselecting row 3 would clear a selection on
  // row 5.
  if (!isRowSelected(row)) return false;
  View()->DropSelection();
  return true;
}

// The event is not read, which lets AnnounceRowsReset pass null.
void AccessibleList::modelChange(QAccessibleTableModelChangeEvent*) {
  DropRows();
}

// Pointers that Row and Cell gave out earlier are dead after this, except those to header cells.
void AccessibleList::DropRows() {
  for (const auto& [row, id] : m_rows) QAccessible::deleteAccessibleInterface(id);
  m_rows.clear();
  // The header cells stay: the columns do not change with the rows.
  for (auto cell = m_cells.begin(); cell != m_cells.end();) {
    if (cell->first.first < 0) {
      ++cell;
      continue;
    }
    QAccessible::deleteAccessibleInterface(cell->second);
    cell = m_cells.erase(cell);
  }
}

void AnnounceSelection(VirtualListView& view, int32_t row, bool selected) {
  if (!QAccessible::isActive()) return;
  AccessibleList* table = AccessibleListOf(view);
  if (table == nullptr) return;
  if (QAccessibleInterface* rowInterface = table->Row(row)) {
    QAccessibleEvent change(rowInterface,
                            selected ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
    QAccessible::updateAccessibility(&change);
  }
  // Sent even when the row has no object, for instance because it is past the end by now.
  QAccessibleEvent within(&view, QAccessible::SelectionWithin);
  QAccessible::updateAccessibility(&within);
}

void AnnounceFocusedRow(VirtualListView& view, int32_t row) {
  if (!QAccessible::isActive()) return;
  AccessibleList* table = AccessibleListOf(view);
  // Without the focus test, a row change made by the program could pull a screen reader away from
  // the control in use.
  if (table == nullptr || !view.hasFocus()) return;
  if (QAccessibleInterface* cell = table->Cell(row, 0)) {
    QAccessibleEvent focus(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
  }
}

void AnnounceRowsReset(VirtualListView& view) {
  AccessibleList* table = AccessibleListOf(view);
  if (table == nullptr) return;
  // Rows read while no screen reader listens (the toolkit tells the table only while one does)
  // are numbered anew too.
  table->modelChange(nullptr);
  QAccessibleTableModelChangeEvent reset(&view, QAccessibleTableModelChangeEvent::ModelReset);
  QAccessible::updateAccessibility(&reset);
}

}  // namespace platform
