/*
 * Shows a tool's text near the pointer, driven by relayed mouse events and two single-shot timers.
 * A move inside the tool's area starts the first timer, whose timeout shows the tip through Pop
 * and starts the second, which hides it again. Pop clears m_armed, and only the pointer's leaving
 * sets it, so a tip shows at most once a visit.
 */
#include "platform/tooltip.h"

#include <QCursor>
#include <QToolTip>

#include "platform/qt/qt_control_window.h"
#include "platform/qt/qt_paint_context.h"
#include "platform/qt/text_conversion.h"
#include "platform/qt/tooltip_window.h"

namespace platform {

namespace {
// Where the tip's top-left corner goes below the pointer's hot spot, clear of the pointer.
constexpr QPoint kBelowPointer(0, 20);
}  // namespace

Tooltip::Tooltip(QWidget* owner) : QLabel(owner, Qt::ToolTip | Qt::BypassGraphicsProxyWidget) {
  // The pointer over the tip still belongs to the tool beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setTextFormat(Qt::PlainText);
  setPalette(QToolTip::palette());
  setForegroundRole(QPalette::ToolTipText);
  setBackgroundRole(QPalette::ToolTipBase);
  setAutoFillBackground(true);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setMargin(2);
  m_initial.setSingleShot(true);
  m_initial.setInterval(kInitialDelay);
  connect(&m_initial, &QTimer::timeout, this, &Tooltip::Pop);
  m_autoPop.setSingleShot(true);
  m_autoPop.setInterval(kAutoPopDelay);
  connect(&m_autoPop, &QTimer::timeout, this, [this] { Withdraw(false); });
}

void Tooltip::SetTool(const ToolInfo& tool) {
  // In the coordinates of the relayed points; until this is set the area is empty and no tip
  // shows.
  m_area = ToQRect(tool.area);
  setText(TextFromBytes(tool.text));
}

void Tooltip::SetMaxTipWidth(int pixels) {
  m_maxWidth = pixels;
}

void Tooltip::Relay(const ControlEvent& event) {
  switch (event.kind) {
    case ControlEventKind::kMouseMove:
      if (!m_area.contains(ToQPoint(event.point))) {
        // Also cancels a delay still running, so a pointer passing through shows nothing.
        Withdraw(true);
      } else if (m_armed && !isVisible() && !m_initial.isActive()) {
        m_initial.start();
      }
      return;
    case ControlEventKind::kMouseLeave:
      Withdraw(true);
      return;
    case ControlEventKind::kLeftButtonDown:
      // During the delay m_armed is still true, so the next move starts the wait anew; once the
      // tip has shown, it stays away until the pointer leaves.
      Withdraw(false);
      return;
    default:
      return;
  }
}

void Tooltip::Pop() {
  m_armed = false;
  // A tip that fits stays on one line; a wider one wraps at the greatest width.
  setWordWrap(false);
  const QSize natural = sizeHint();
  // With a limit of 300, a natural width of 420 wraps at 300 and takes the height that needs; a
  // negative limit never wraps.
  if (m_maxWidth >= 0 && natural.width() > m_maxWidth) {
    setWordWrap(true);
    resize(m_maxWidth, heightForWidth(m_maxWidth));
  } else {
    resize(natural);
  }
  move(QCursor::pos() + kBelowPointer);
  show();
  m_autoPop.start();
}

void Tooltip::Withdraw(bool rearm) {
  m_initial.stop();
  m_autoPop.stop();
  hide();
  if (rearm) m_armed = true;
}

Tooltip* CreateTooltip(ControlWindow owner) {
  // A null owner gives a null tooltip, which the functions below, except DestroyTooltip, must not
  // be given.
  return owner.IsNull() ? nullptr : new Tooltip(WidgetOf(owner));
}

void AddTool(Tooltip* tooltip, const ToolInfo& tool) {
  tooltip->SetTool(tool);
}

void SetMaxTipWidth(Tooltip* tooltip, int pixels) {
  tooltip->SetMaxTipWidth(pixels);
}

void RelayEvent(Tooltip* tooltip, const ControlEvent& event) {
  tooltip->Relay(event);
}

void DestroyTooltip(Tooltip* tooltip) {
  // The owner deletes its child widgets, so this must come before the owner's end.
  delete tooltip;
}

}  // namespace platform
