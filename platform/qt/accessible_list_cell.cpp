/*
 * Answers a screen reader's questions about one cell by asking the table and its view at that
 * moment; the object itself keeps a table reference and two indices. A negative row makes it a
 * column header, which changes its parent, text, role and state. The table has to outlive the
 * cell, because even isValid() reads through the reference.
 */
#include "platform/qt/accessible_list_cell.h"

#include "platform/qt/accessible_list.h"
#include "platform/qt/virtual_list_view.h"

namespace platform {

AccessibleListCell::AccessibleListCell(const AccessibleList& table, int32_t row, int column)
    : m_table(table), m_row(row), m_column(column) {}

bool AccessibleListCell::isValid() const {
  // A header passes the row test even in an empty list, as -1 is below 0. A cell in row 5 needs a
  // row count of at least 6.
  return m_table.isValid() && m_row < m_table.rowCount() && m_column < m_table.columnCount();
}

QWindow* AccessibleListCell::window() const {
  return m_table.window();
}

QAccessibleInterface* AccessibleListCell::parent() const {
  // Headers sit beside the rows as children of the table, while other cells are children of their
  // row.
  if (IsHeader()) return const_cast<AccessibleList*>(&m_table);
  return m_table.Row(m_row);
}

QString AccessibleListCell::text(QAccessible::Text type) const {
  if (type != QAccessible::Name) return QString();
  VirtualListView* view = m_table.View();
  return IsHeader() ? view->ColumnCaption(m_column) : view->CellText(m_row, m_column);
}

QRect AccessibleListCell::rect() const {
  return m_table.View()->CellScreenRect(m_row, m_column);
}

QAccessible::Role AccessibleListCell::role() const {
  return IsHeader() ? QAccessible::ColumnHeader : QAccessible::Cell;
}

QAccessible::State AccessibleListCell::state() const {
  QAccessible::State state;
  if (IsHeader()) return state;
  const VirtualListView* view = m_table.View();
  state.selectable = true;
  state.focusable = true;
  state.selected = isSelected();
  // The current cell is the first of the row the keys move on from.
  state.focused = m_column == 0 && m_row == view->FocusedItem() && view->hasFocus();
  state.active = state.focused;
  state.offscreen = !view->IsItemShown(m_row);
  return state;
}

void* AccessibleListCell::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TableCellInterface) {
    // The cast matters: with two base classes the table-cell part has its own address, and a plain
    // `this` turned into void* would point at the wrong one.
    return static_cast<QAccessibleTableCellInterface*>(this);
  }
  return nullptr;
}

bool AccessibleListCell::isSelected() const {
  return !IsHeader() && m_row == m_table.View()->SelectedItem();
}

QList<QAccessibleInterface*> AccessibleListCell::columnHeaderCells() const {
  return {m_table.Cell(-1, m_column)};
}

QAccessibleInterface* AccessibleListCell::table() const {
  return const_cast<AccessibleList*>(&m_table);
}

}  // namespace platform
