#include "platform/application.h"

#include <QApplication>
#include <QFile>
#include <QString>
#include <cassert>

#include "platform/qt/text_conversion.h"

namespace platform {

namespace {
Application* g_current = nullptr;

QString VersionText(const VersionResource& version) {
  return QStringLiteral("%1.%2.%3.%4")
      .arg(version.major)
      .arg(version.minor)
      .arg(version.patch)
      .arg(version.build);
}
}  // namespace

Application::Application(const ResourceBundle& resources) : m_resources(resources) {
  assert(g_current == nullptr);
  g_current = this;
}

Application::~Application() {
  g_current = nullptr;
}

Application& Application::Current() {
  assert(g_current != nullptr);
  return *g_current;
}

int Application::Run(int argc, char** argv) {
  QApplication qtApplication(argc, argv);
  QApplication::setApplicationName(TextFromBytes(m_resources.version.productName));
  QApplication::setApplicationVersion(VersionText(m_resources.version));
  if (!InitInstance()) return 0;
  return QApplication::exec();
}

std::string Application::ExecutableDirectory() const {
  return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
}

}  // namespace platform
