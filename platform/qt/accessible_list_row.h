#pragma once

#include <QAccessibleInterface>
#include <cstdint>

namespace platform {

class AccessibleList;

// One row of an AccessibleList: its cells are its children, and its name joins their texts,
// as a screen reader says the row.
class AccessibleListRow final : public QAccessibleInterface {
 public:
  AccessibleListRow(const AccessibleList& table, int32_t row);

  int32_t RowIndex() const { return m_row; }

  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int index) const override;
  int childCount() const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QString text(QAccessible::Text type) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override { return QAccessible::Row; }
  QAccessible::State state() const override;

 private:
  const AccessibleList& m_table;
  int32_t m_row;
};

}  // namespace platform
