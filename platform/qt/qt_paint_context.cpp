/*
 * Carries out the interface's drawing calls on the caller's QPainter. Strings pass through Text
 * first, so measuring and drawing decode the same bytes alike. The text colour is kept here
 * because DrawLine replaces the painter's pen, so each text call sets the pen again.
 */
#include "platform/qt/qt_paint_context.h"

#include <QFontMetrics>
#include <QPen>
#include <cstring>

#include "platform/qt/qt_font.h"

namespace platform {

QString QtPaintContext::Text(const char* text, int length) const {
  if (m_codec == nullptr) return TextFromBytes(text, length);
  // The codec needs a real length, so a negative one is counted up to the NUL.
  return m_codec->ToText(text, length < 0 ? static_cast<qsizetype>(std::strlen(text)) : length);
}

void QtPaintContext::FillRect(const Rect& rect, Color color) {
  m_painter.fillRect(ToQRect(rect), ToQColor(color));
}

void QtPaintContext::SetTextColor(Color color) {
  m_textColor = ToQColor(color);
}

void QtPaintContext::DrawText(const char* text, const Rect& rect, uint32_t format) {
  const QRect area = ToQRect(rect);
  QString shown = Text(text, -1);
  if (format & kDrawTextEndEllipsis) {
    shown = m_painter.fontMetrics().elidedText(shown, Qt::ElideRight, area.width());
  }
  // The clip and the pen last for this call only, and intersecting keeps a clip the caller has
  // set.
  m_painter.save();
  m_painter.setClipRect(area, Qt::IntersectClip);
  m_painter.setPen(m_textColor);
  m_painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  m_painter.restore();
}

Font QtPaintContext::SelectFont(const Font& font) {
  // Taken before setFont replaces it, so that the caller can select it again afterwards.
  Font previous = MakeFont(m_painter.font());
  m_painter.setFont(QtFont(font));
  return previous;
}

void QtPaintContext::TextOut(Point origin, const char* text, int length) {
  // QPainter places text by its baseline; the cell's top lies one ascent above it.
  const QPoint baseline(origin.x, origin.y + m_painter.fontMetrics().ascent());
  m_painter.setPen(m_textColor);
  m_painter.drawText(baseline, Text(text, length));
}

Size QtPaintContext::GetTextExtent(const char* text, int length) {
  const QFontMetrics metrics = m_painter.fontMetrics();
  // The height is the font's, so an empty text still measures one line high.
  return Size{metrics.horizontalAdvance(Text(text, length)), metrics.height()};
}

void QtPaintContext::DrawLine(Point from, Point to, const Pen& pen) {
  m_painter.setPen(QPen(ToQColor(pen.color), pen.width));
  m_painter.drawLine(ToQPoint(from), ToQPoint(to));
}

}  // namespace platform
