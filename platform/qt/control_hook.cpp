/*
 * Carries out ControlWindow calls on the Qt widget behind the handle. Geometry, text, focus and
 * cursor go straight to the widget, while timers, the window procedure and user data live in a
 * ControlHookFilter attached to it. Calls that store something create that record through For();
 * those that read, deliver or kill a timer use Find(), so they never create one.
 */
#include "platform/control_hook.h"

#include <QWidget>

#include "platform/dialog.h"
#include "platform/qt/control_hook_filter.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/qt_control_window.h"
#include "platform/qt/qt_font.h"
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
  // Reached by a value outside the enum; leaving out a default lets compilers warn about a shape
  // added without a case.
  return Qt::ArrowCursor;
}
}  // namespace

ControlWindow ControlWindow::Parent() const {
  return ControlWindowOf(WidgetOf(*this)->parentWidget());
}

int ControlWindow::GetText(char* buffer, int size) const {
  return CopyTextToBytes(WidgetText(WidgetOf(*this)), buffer, size);
}

Rect ControlWindow::ClientRect() const {
  return FromQRect(WidgetOf(*this)->rect());
}

Rect ControlWindow::WindowRect() const {
  // Screen coordinates, unlike ClientRect(), which starts at 0,0. A child at (10, 20) in a window
  // whose contents begin at (100, 200) gets its top left at (110, 220).
  return FromQRect(QRect(WidgetOf(*this)->mapToGlobal(QPoint(0, 0)), WidgetOf(*this)->size()));
}

Font ControlWindow::GetFont() const {
  return MakeFont(WidgetOf(*this)->font());
}

Color ControlWindow::StaticTextBackground() const {
  // A widget that sets no background role takes its parent's, so this finds the colour role in
  // force.
  const QColor color = WidgetOf(*this)->palette().color(WidgetOf(*this)->backgroundRole());
  return Color{static_cast<uint8_t>(color.red()), static_cast<uint8_t>(color.green()),
               static_cast<uint8_t>(color.blue())};
}

void ControlWindow::AddStyle(uint32_t styles) {
  // Moves without a button held reach a control only when it asks for them.
  if (styles & kStyleNotify) WidgetOf(*this)->setMouseTracking(true);
}

void ControlWindow::Invalidate() {
  WidgetOf(*this)->update();
}

void ControlWindow::SetFocus() {
  WidgetOf(*this)->setFocus(Qt::OtherFocusReason);
}

void ControlWindow::SetCursor(Cursor cursor) {
  // An empty cursor leaves the widget's present one in place.
  if (!cursor.IsEmpty()) WidgetOf(*this)->setCursor(ToQtShape(cursor.Shape()));
}

void ControlWindow::SetTimer(int timerId, int milliseconds) {
  // Using an id again restarts its timer with the new interval instead of adding a second one.
  ControlHookFilter::For(WidgetOf(*this)).SetTimer(timerId, milliseconds);
}

void ControlWindow::KillTimer(int timerId) {
  if (ControlHookFilter* record = ControlHookFilter::Find(WidgetOf(*this)))
    record->KillTimer(timerId);
}

WindowProc ControlWindow::GetWindowProc() const {
  const ControlHookFilter* record = ControlHookFilter::Find(WidgetOf(*this));
  return record != nullptr ? record->Procedure() : nullptr;
}

void ControlWindow::SetWindowProc(WindowProc procedure) {
  ControlHookFilter::For(WidgetOf(*this)).SetProcedure(procedure);
}

void* ControlWindow::GetUserData() const {
  const ControlHookFilter* record = ControlHookFilter::Find(WidgetOf(*this));
  return record != nullptr ? record->UserData() : nullptr;
}

void ControlWindow::SetUserData(void* data) {
  ControlHookFilter::For(WidgetOf(*this)).SetUserData(data);
}

bool ControlWindow::SendEvent(const ControlEvent& event) {
  ControlHookFilter* record = ControlHookFilter::Find(WidgetOf(*this));
  // False means that there is no record, no procedure, or a procedure that did not handle the
  // event.
  return record != nullptr && record->Deliver(event);
}

ControlWindow GetDlgItem(const Dialog& dialog, int controlId) {
  // A dialog whose window is not built yet is treated like one lacking the control.
  return ControlWindowOf(dialog.Window() != nullptr ? dialog.Window()->Control(controlId)
                                                    : nullptr);
}

}  // namespace platform
