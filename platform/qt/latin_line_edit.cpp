/*
 * Turns composed input off through the widget attribute, the hints and the answer to the ImEnabled
 * query; QLineEdit answers the other queries.
 */
#include "platform/qt/latin_line_edit.h"

namespace platform {

LatinLineEdit::LatinLineEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhPreferLowercase | Qt::ImhNoPredictiveText |
                      Qt::ImhNoAutoUppercase);
}

QVariant LatinLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImEnabled) return false;
  return QLineEdit::inputMethodQuery(query);
}

}  // namespace platform
