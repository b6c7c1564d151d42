#include "platform/qt/stretch_layout.h"

#include <QWidget>
#include <algorithm>

namespace platform {

namespace {

struct Span {
  int start;
  int length;
};

// A control's span along one axis, for a dialog `change` pixels longer than its template.
Span Follow(int start, int length, int line, int change) {
  if (start >= line) return {start + change, length};
  if (start + length > line) return {start, std::max(length + change, 0)};
  return {start, length};
}

}  // namespace

StretchLayout::StretchLayout(QPoint stretch, QSize templateSize)
    : m_stretch(stretch), m_templateSize(templateSize) {}

void StretchLayout::Add(QWidget* control, const QRect& templateGeometry) {
  m_placements.push_back({control, templateGeometry});
}

void StretchLayout::Apply(QSize dialogSize) const {
  const QSize change = dialogSize - m_templateSize;
  for (const Placement& placement : m_placements) {
    const QRect& from = placement.geometry;
    const Span x = Follow(from.x(), from.width(), m_stretch.x(), change.width());
    const Span y = Follow(from.y(), from.height(), m_stretch.y(), change.height());
    placement.control->setGeometry(x.start, y.start, x.length, y.length);
  }
}

}  // namespace platform
