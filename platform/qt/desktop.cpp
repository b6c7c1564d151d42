#include "platform/desktop.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/qt/text_conversion.h"

namespace platform {

bool OpenUrl(const char* address) {
  // Read as a person would type it, so that "www.example.org" and "/tmp/a.txt" open too.
  return QDesktopServices::openUrl(QUrl::fromUserInput(TextFromBytes(address)));
}

}  // namespace platform
