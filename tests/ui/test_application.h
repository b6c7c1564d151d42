#pragma once

#include <QTemporaryDir>
#include <string>

#include "platform/application.h"
#include "res/tarnel_resources.h"

// The application's resources, with a fresh empty directory standing in for the directory
// of the executable, so that each test has its own phrase file.
class TestApplication : public platform::Application {
 public:
  explicit TestApplication(const platform::ResourceBundle& resources = TarnelResources())
      : platform::Application(resources) {}

  std::string ExecutableDirectory() const override { return Directory(); }
  std::string Directory() const { return m_directory.path().toStdString(); }
  std::string PhraseFilePath() const { return Directory() + "/userdef.txt"; }

 private:
  QTemporaryDir m_directory;
};
