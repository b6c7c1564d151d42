#include "platform/qt/window_slot.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace platform {

namespace {
// More copies than this side by side are rare; the rest share the last slot.
constexpr int kSlots = 16;
}  // namespace

WindowSlot::WindowSlot(const QString& name) {
  const QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (directory.isEmpty() || !QDir().mkpath(directory)) return;
  for (int index = 0; index < kSlots; ++index) {
    const QByteArray path = QFile::encodeName(
        QDir(directory).filePath(QStringLiteral("%1-window-%2.lock").arg(name).arg(index)));
    const int file = open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0) return;
    // Another descriptor of the same file, in this process or another, holds its slot.
    if (flock(file, LOCK_EX | LOCK_NB) == 0) {
      m_index = index;
      m_lockFile = file;
      return;
    }
    close(file);
  }
  m_index = kSlots - 1;
}

WindowSlot::~WindowSlot() {
  if (m_lockFile >= 0) close(m_lockFile);
}

}  // namespace platform
