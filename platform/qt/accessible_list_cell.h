#pragma once

#include <QAccessibleInterface>
#include <cstdint>

namespace platform {

class AccessibleList;

// One cell of an AccessibleList, or with row -1 the header cell of its column. Its text is
// asked of the list whenever it is read, so it is never out of date.
class AccessibleListCell final : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  AccessibleListCell(const AccessibleList& table, int32_t row, int column);

  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text type) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  bool isSelected() const override;
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return m_column; }
  int rowIndex() const override { return m_row; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override;

 private:
  bool IsHeader() const { return m_row < 0; }

  const AccessibleList& m_table;
  int32_t m_row;
  int m_column;
};

}  // namespace platform
