/*
 * Presents one list row as a parent of cells, without storing any: children come from the table's
 * Cell(), while text, place and selection are read from the view when asked. The table reference
 * has to stay valid for as long as the row is used.
 */
#include "platform/qt/accessible_list_row.h"

#include <QHeaderView>
#include <QStringList>

#include "platform/qt/accessible_list.h"
#include "platform/qt/virtual_list_view.h"

namespace platform {

AccessibleListRow::AccessibleListRow(const AccessibleList& table, int32_t row)
    : m_table(table), m_row(row) {}

bool AccessibleListRow::isValid() const {
  return m_table.isValid() && m_row < m_table.rowCount();
}

QWindow* AccessibleListRow::window() const {
  return m_table.window();
}

QAccessibleInterface* AccessibleListRow::childAt(int x, int) const {
  const QHeaderView* header = m_table.View()->Header();
  // The header works in its own coordinates, so the screen x is mapped first. Beyond the last
  // column logicalIndexAt() gives -1, for which Cell() returns null.
  return m_table.Cell(m_row, header->logicalIndexAt(header->mapFromGlobal(QPoint(x, 0)).x()));
}

QAccessibleInterface* AccessibleListRow::parent() const {
  return const_cast<AccessibleList*>(&m_table);
}

QAccessibleInterface* AccessibleListRow::child(int index) const {
  return m_table.Cell(m_row, index);
}

int AccessibleListRow::childCount() const {
  return m_table.columnCount();
}

int AccessibleListRow::indexOfChild(const QAccessibleInterface* child) const {
  const QAccessibleTableCellInterface* cell =
      const_cast<QAccessibleInterface*>(child)->tableCellInterface();
  // A cell at row 4, column 2 gives 2 when row 4 is asked, and -1 when row 5 is.
  return cell != nullptr && cell->rowIndex() == m_row ? cell->columnIndex() : -1;
}

QString AccessibleListRow::text(QAccessible::Text type) const {
  if (type != QAccessible::Name) return QString();
  QStringList cells;
  for (int column = 0; column < childCount(); ++column) {
    cells.append(m_table.View()->CellText(m_row, column));
  }
  // Empty cells keep their separators: "a", "" and "c" become "a, , c".
  return cells.join(QStringLiteral(", "));
}

QRect AccessibleListRow::rect() const {
  return m_table.View()->CellScreenRect(m_row, -1);
}

QAccessible::State AccessibleListRow::state() const {
  QAccessible::State state;
  state.selectable = true;
  state.selected = m_row == m_table.View()->SelectedItem();
  state.offscreen = !m_table.View()->IsItemShown(m_row);
  return state;
}

}  // namespace platform
