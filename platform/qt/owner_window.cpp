/*
 * Walks up from the active window through its parents: if the modal widget is among them, the
 * active window is returned, otherwise the modal one.
 */
#include "platform/qt/owner_window.h"

#include <QApplication>
#include <QWidget>

namespace platform {

QWidget* OwnerWindow() {
  QWidget* modal = QApplication::activeModalWidget();
  QWidget* active = QApplication::activeWindow();
  if (modal == nullptr || active == nullptr) return modal != nullptr ? modal : active;
  for (const QWidget* owner = active; owner != nullptr; owner = owner->parentWidget()) {
    if (owner == modal) return active;
  }
  return modal;
}

}  // namespace platform
