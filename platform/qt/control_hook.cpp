#include "platform/control_hook.h"

#include <QWidget>

#include "platform/dialog.h"
#include "platform/qt/control_hook_filter.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/qt_paint_context.h"
#include "platform/qt/text_conversion.h"
#include "platform/qt/widget_text.h"
#include "platform/resources.h"

namespace platform {

namespace {
Qt::CursorShape ToQtShape(SystemCursor shape) {
  switch (shape) {
    case SystemCursor::kHand:
      return Qt::PointingHandCursor;
  }
  return Qt::ArrowCursor;
}
}  // namespace

ControlWindow ControlWindow::Parent() const {
  return ControlWindow(m_widget->parentWidget());
}

int ControlWindow::GetText(char* buffer, int size) const {
  return CopyTextToBytes(WidgetText(m_widget), buffer, size);
}

Rect ControlWindow::ClientRect() const {
  return FromQRect(m_widget->rect());
}

Rect ControlWindow::WindowRect() const {
  return FromQRect(QRect(m_widget->mapToGlobal(QPoint(0, 0)), m_widget->size()));
}

Font ControlWindow::GetFont() const {
  return Font(m_widget->font());
}

Color ControlWindow::StaticTextBackground() const {
  const QColor color = m_widget->palette().color(m_widget->backgroundRole());
  return Color{static_cast<uint8_t>(color.red()), static_cast<uint8_t>(color.green()),
               static_cast<uint8_t>(color.blue())};
}

void ControlWindow::AddStyle(uint32_t styles) {
  // Moves without a button held reach a control only when it asks for them.
  if (styles & kStyleNotify) m_widget->setMouseTracking(true);
}

void ControlWindow::Invalidate() {
  m_widget->update();
}

void ControlWindow::SetFocus() {
  m_widget->setFocus(Qt::OtherFocusReason);
}

void ControlWindow::SetCursor(Cursor cursor) {
  if (!cursor.IsEmpty()) m_widget->setCursor(ToQtShape(cursor.Shape()));
}

void ControlWindow::SetTimer(int timerId, int milliseconds) {
  ControlHookFilter::For(m_widget).SetTimer(timerId, milliseconds);
}

void ControlWindow::KillTimer(int timerId) {
  if (ControlHookFilter* record = ControlHookFilter::Find(m_widget)) record->KillTimer(timerId);
}

WindowProc ControlWindow::GetWindowProc() const {
  const ControlHookFilter* record = ControlHookFilter::Find(m_widget);
  return record != nullptr ? record->Procedure() : nullptr;
}

void ControlWindow::SetWindowProc(WindowProc procedure) {
  ControlHookFilter::For(m_widget).SetProcedure(procedure);
}

void* ControlWindow::GetUserData() const {
  const ControlHookFilter* record = ControlHookFilter::Find(m_widget);
  return record != nullptr ? record->UserData() : nullptr;
}

void ControlWindow::SetUserData(void* data) {
  ControlHookFilter::For(m_widget).SetUserData(data);
}

bool ControlWindow::SendEvent(const ControlEvent& event) {
  ControlHookFilter* record = ControlHookFilter::Find(m_widget);
  return record != nullptr && record->Deliver(event);
}

ControlWindow GetDlgItem(const Dialog& dialog, int controlId) {
  return ControlWindow(dialog.Window() != nullptr ? dialog.Window()->Control(controlId) : nullptr);
}

}  // namespace platform
