#pragma once

#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace platform {

// Places the controls of a resizable dialog for its size, as its DialogLayout says: each
// control keeps its template geometry, moved or stretched by how far the dialog's size is
// from the template's. A dialog smaller than its template shrinks what would stretch.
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
