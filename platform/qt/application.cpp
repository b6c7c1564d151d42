/*
 * Starts Qt, labels the application from its version resource and runs the event loop.
 */
#include "platform/application.h"

#include <QApplication>
#include <QFile>
#include <QString>

#include "platform/qt/text_conversion.h"

namespace platform {

namespace {
QString VersionText(const VersionResource& version) {
  return QStringLiteral("%1.%2.%3.%4")
      .arg(version.major)
      .arg(version.minor)
      .arg(version.patch)
      .arg(version.build);
}
}  // namespace

int Application::Run(int argc, char** argv) {
  // Has to exist before InitInstance(), since Qt allows no widget without it.
  QApplication qtApplication(argc, argv);
  QApplication::setApplicationName(TextFromBytes(m_resources.version.productName));
  QApplication::setApplicationVersion(VersionText(m_resources.version));
  // A false result skips the event loop and still exits with code 0.
  if (!InitInstance()) return 0;
  return QApplication::exec();
}

std::string Application::ExecutableDirectory() const {
  return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
}

}  // namespace platform
