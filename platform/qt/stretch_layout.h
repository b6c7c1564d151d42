#pragma once

#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace platform {

// Places the widgets of a resizable dialog for its size, each where StretchGeometry puts it.
class StretchLayout {
 public:
  // `stretch` is the point the two lines pass through, in pixels; `templateSize` the
  // dialog's size as its template gives it.
  StretchLayout(QPoint stretch, QSize templateSize);

  void Add(QWidget* control, const QRect& templateGeometry);
  void Apply(QSize dialogSize) const;

 private:
  struct Placement {
    QWidget* control;
    QRect geometry;
  };

  QPoint m_stretch;
  QSize m_templateSize;
  std::vector<Placement> m_placements;
};

}  // namespace platform
