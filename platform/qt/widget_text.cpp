/*
 * Reads and sets a widget's text through one pair of functions, choosing the accessor by run-time
 * type with casts that give null on a mismatch.
 */
#include "platform/qt/widget_text.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

namespace platform {

QString WidgetText(const QWidget* widget) {
  if (auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  return widget->windowTitle();
}

// A widget of any other type is left unchanged, window title included.
void SetWidgetText(QWidget* widget, const QString& text) {
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(text);
  }
}

}  // namespace platform
