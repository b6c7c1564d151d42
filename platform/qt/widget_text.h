#pragma once

#include <QString>
#include <QWidget>

namespace platform {

// The text a control shows: an edit box's contents, a button's or a label's caption.
QString WidgetText(const QWidget* widget);
void SetWidgetText(QWidget* widget, const QString& text);

}  // namespace platform
