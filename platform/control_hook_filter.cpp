/*
 * Translates a Qt widget's paint, mouse and leave events into control events and offers them to a
 * hook. The hook's answer becomes the result of eventFilter, so true keeps the event from the
 * widget and false lets it through. The filter owns the hook from construction until Release.
 */
#include "platform/control_hook_filter.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "platform/qt_paint_context.h"

namespace platform {

ControlHookFilter::ControlHookFilter(QWidget* control, std::unique_ptr<ControlHook> hook,
                                     QObject* parent)
    : QObject(parent), m_control(control), m_window(control), m_hook(std::move(hook)) {
  // Moves without a button held reach the control only when it asks for them.
  m_control->setMouseTracking(true);
  m_control->installEventFilter(this);
}

void ControlHookFilter::Release() {
  if (m_hook == nullptr) return;
  // The hook must still be there to receive its last event, so this comes before the reset. A
  // second Release finds no hook and does nothing.
  Deliver(ControlEventKind::kDestroy);
  m_control->removeEventFilter(this);
  m_hook.reset();
}

bool ControlHookFilter::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_control || m_hook == nullptr) return false;
  switch (event->type()) {
    case QEvent::Paint: {
      // Lives until the hook has returned, so the widget's own painting, if it follows, starts
      // with no other painter active on it.
      QPainter painter(m_control);
      painter.setFont(m_control->font());
      QtPaintContext paint(painter);
      return Deliver(ControlEventKind::kPaint, &paint);
    }
    case QEvent::MouseMove:
      return Deliver(ControlEventKind::kMouseMove);
    case QEvent::Leave:
      return Deliver(ControlEventKind::kMouseLeave);
    case QEvent::MouseButtonPress:
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
      return Deliver(ControlEventKind::kLeftButtonDown);
    default:
      return false;
  }
}

bool ControlHookFilter::Deliver(ControlEventKind kind, PaintContext* paint) {
  return m_hook->OnControlEvent(m_window, ControlEvent{kind, paint});
}

}  // namespace platform
