/*
 * Reads the mouse pointer's position in Qt's global screen coordinates.
 */
#include "platform/cursor.h"

#include <QCursor>

namespace platform {

Point CursorPosition() {
  const QPoint position = QCursor::pos();
  return Point{position.x(), position.y()};
}

}  // namespace platform
