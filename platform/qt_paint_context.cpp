/*
 * Draws filled rectangles and single lines of text through a Qt painter, keeping the text colour
 * between calls.
 */
#include "platform/qt_paint_context.h"

#include "platform/text_conversion.h"

namespace platform {

namespace {
QColor ToQColor(Color color) {
  return QColor(color.red, color.green, color.blue);
}
}  // namespace

void QtPaintContext::FillRect(const Rect& rect, Color color) {
  m_painter.fillRect(ToQRect(rect), ToQColor(color));
}

void QtPaintContext::SetTextColor(Color color) {
  m_textColor = ToQColor(color);
}

void QtPaintContext::DrawText(const char* text, const Rect& rect) {
  const QRect area = ToQRect(rect);
  // Save and restore confine the clip and pen to this call; intersecting respects a clip that is
  // already set.
  m_painter.save();
  m_painter.setClipRect(area, Qt::IntersectClip);
  m_painter.setPen(m_textColor);
  m_painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     TextFromBytes(text));
  m_painter.restore();
}

}  // namespace platform
