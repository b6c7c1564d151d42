/*
 * Answers text and size queries and passes repaint and focus requests straight to the Qt widget
 * behind a control window, which must therefore not be null.
 */
#include "platform/control_hook.h"

#include "platform/qt_paint_context.h"
#include "platform/text_conversion.h"
#include "platform/widget_text.h"

namespace platform {

int ControlWindow::GetText(char* buffer, int size) const {
  return CopyTextToBytes(WidgetText(m_widget), buffer, size);
}

Rect ControlWindow::ClientRect() const {
  return FromQRect(m_widget->rect());
}

void ControlWindow::Invalidate() {
  m_widget->update();
}

void ControlWindow::SetFocus() {
  m_widget->setFocus(Qt::OtherFocusReason);
}

}  // namespace platform
