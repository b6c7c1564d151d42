#pragma once

#include <QIcon>
#include <QPixmap>

#include "platform/icon.h"

namespace platform {

// Every picture of the icon, for a window's caption and task-bar entry.
QIcon ToQIcon(const Icon& icon);
// The picture of the icon closest to `size` pixels; a null pixmap for an empty icon.
QPixmap IconPixmap(const Icon& icon, int size);

}  // namespace platform
