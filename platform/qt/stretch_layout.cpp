/*
 * Moves a dialog's controls to suit its size. Each Apply starts from the stored template
 * rectangles, so repeated resizes add up no rounding.
 */
#include "platform/qt/stretch_layout.h"

#include <QWidget>

#include "platform/qt/qt_paint_context.h"
#include "platform/stretch_geometry.h"

namespace platform {

StretchLayout::StretchLayout(QPoint stretch, QSize templateSize)
    : m_stretch(stretch), m_templateSize(templateSize) {}

void StretchLayout::Add(QWidget* control, const QRect& templateGeometry) {
  // The widget is not owned and must outlive every later Apply.
  m_placements.push_back({control, templateGeometry});
}

void StretchLayout::Apply(QSize dialogSize) const {
  const QSize change = dialogSize - m_templateSize;
  for (const Placement& placement : m_placements) {
    placement.control->setGeometry(ToQRect(StretchGeometry(
        FromQRect(placement.geometry), FromQPoint(m_stretch), {change.width(), change.height()})));
  }
}

}  // namespace platform
