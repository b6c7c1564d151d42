#include "platform/qt/control_hook_filter.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <vector>

#include "platform/qt/qt_control_window.h"
#include "platform/qt/qt_paint_context.h"

namespace platform {

namespace {
// A timer may be killed from its own timeout, so it goes once that has returned.
void Discard(QTimer* timer) {
  timer->stop();
  timer->deleteLater();
}

Point EventPoint(const QEvent* event) {
  return FromQPoint(static_cast<const QMouseEvent*>(event)->position().toPoint());
}
}  // namespace

ControlHookFilter::ControlHookFilter(QWidget* control) : QObject(control), m_control(control) {
  m_control->installEventFilter(this);
}

// Without a meta-object of its own, a record is told from the control's other children by
// its type alone.
ControlHookFilter* ControlHookFilter::Find(const QWidget* control) {
  for (QObject* child : control->children()) {
    if (auto* record = dynamic_cast<ControlHookFilter*>(child)) return record;
  }
  return nullptr;
}

void ControlHookFilter::DestroyAll(const QWidget* window) {
  // Collected first: a procedure that hears kDestroy may delete windows of its own, such as a
  // tip, which the search would otherwise still walk through.
  std::vector<ControlHookFilter*> records;
  for (QObject* object : window->findChildren<QObject*>()) {
    if (auto* record = dynamic_cast<ControlHookFilter*>(object)) records.push_back(record);
  }
  for (ControlHookFilter* record : records) record->Destroy();
}

ControlHookFilter& ControlHookFilter::For(QWidget* control) {
  if (ControlHookFilter* existing = Find(control)) return *existing;
  return *new ControlHookFilter(control);
}

void ControlHookFilter::SetTimer(int timerId, int milliseconds) {
  QTimer*& timer = m_timers[timerId];
  if (timer == nullptr) {
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this, timerId] {
      Deliver(ControlEvent{.kind = ControlEventKind::kTimer, .timerId = timerId});
    });
  }
  timer->start(milliseconds);
}

void ControlHookFilter::KillTimer(int timerId) {
  const auto found = m_timers.find(timerId);
  if (found == m_timers.end()) return;
  Discard(found->second);
  m_timers.erase(found);
}

bool ControlHookFilter::Deliver(const ControlEvent& event) {
  return m_procedure != nullptr && m_procedure(ControlWindowOf(m_control), event);
}

void ControlHookFilter::Destroy() {
  Deliver(ControlEvent{ControlEventKind::kDestroy});
  m_procedure = nullptr;
  for (const auto& [timerId, timer] : m_timers) Discard(timer);
  m_timers.clear();
}

bool ControlHookFilter::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_control || m_procedure == nullptr) return false;
  switch (event->type()) {
    case QEvent::Paint:
      return DeliverPaint();
    case QEvent::MouseMove:
      Deliver(ControlEvent{ControlEventKind::kSetCursor});
      return Deliver(
          ControlEvent{.kind = ControlEventKind::kMouseMove, .point = EventPoint(event)});
    case QEvent::Leave:
      return Deliver(ControlEvent{ControlEventKind::kMouseLeave});
    case QEvent::MouseButtonPress:
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
      return Deliver(
          ControlEvent{.kind = ControlEventKind::kLeftButtonDown, .point = EventPoint(event)});
    default:
      return false;
  }
}

bool ControlHookFilter::DeliverPaint() {
  // The painter goes before the control's own painting, if that runs, starts its own.
  QPainter painter(m_control);
  painter.setFont(m_control->font());
  QtPaintContext paint(painter);
  // Qt keeps no pixels of a control between paints, so every paint starts with an erase.
  Deliver(ControlEvent{ControlEventKind::kEraseBackground, &paint});
  return Deliver(ControlEvent{ControlEventKind::kPaint, &paint});
}

}  // namespace platform
