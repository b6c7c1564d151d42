/*
 * Claims the lowest free number by locking one file per number and holding it open until
 * destruction; the files stay on disk, since only the lock marks a number as taken.
 */
#include "platform/window_slot.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace platform {

WindowSlot::WindowSlot(const char* utf8Name) {
  const QString name = QString::fromUtf8(utf8Name);
  const QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (directory.isEmpty() || !QDir().mkpath(directory)) return;
  for (int index = 0; index < kSlots; ++index) {
    const QByteArray path = QFile::encodeName(
        QDir(directory).filePath(QStringLiteral("%1-window-%2.lock").arg(name).arg(index)));
    // Without O_CLOEXEC a program started from here would inherit the descriptor and could keep
    // the lock after this object goes.
    const int file = open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0) return;
    // Another descriptor of the same file, in this process or another, holds its slot.
    if (flock(file, LOCK_EX | LOCK_NB) == 0) {
      m_index = index;
      m_holder = file;
      return;
    }
    close(file);
  }
  // With every slot taken, further windows share the last index and hold no lock.
  m_index = kSlots - 1;
}

WindowSlot::~WindowSlot() {
  if (m_holder >= 0) close(static_cast<int>(m_holder));
}

}  // namespace platform
