#pragma once

#include <QColor>
#include <QPainter>
#include <QPoint>
#include <QRect>

#include "platform/paint_context.h"
#include "platform/qt/text_conversion.h"

namespace platform {

inline QRect ToQRect(const Rect& rect) {
  return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

inline Rect FromQRect(const QRect& rect) {
  return Rect{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

inline QPoint ToQPoint(Point point) {
  return QPoint(point.x, point.y);
}

inline Point FromQPoint(const QPoint& point) {
  return Point{point.x(), point.y()};
}

inline QColor ToQColor(Color color) {
  return QColor(color.red, color.green, color.blue);
}

// Paints through a QPainter that the caller has set up with the control's font. Text bytes
// are UTF-8, or in the encoding of `codec` when there is one.
class QtPaintContext final : public PaintContext {
 public:
  explicit QtPaintContext(QPainter& painter, const TextCodec* codec = nullptr)
      : m_painter(painter), m_codec(codec) {}

  void FillRect(const Rect& rect, Color color) override;
  void SetTextColor(Color color) override;
  void DrawText(const char* text, const Rect& rect, uint32_t format) override;
  Font SelectFont(const Font& font) override;
  void TextOut(Point origin, const char* text, int length) override;
  Size GetTextExtent(const char* text, int length) override;
  void DrawLine(Point from, Point to, const Pen& pen) override;

 private:
  QString Text(const char* text, int length) const;

  QPainter& m_painter;
  const TextCodec* m_codec;
  QColor m_textColor = Qt::black;
};

}  // namespace platform
