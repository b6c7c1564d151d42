#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "platform/application.h"
#include "res/tarnel_resources.h"

// The application's resources, with a fresh empty directory standing in for the directory
// of the executable, so that each test has its own phrase file.
class TestApplication : public platform::Application {
 public:
  explicit TestApplication(const platform::ResourceBundle& resources = TarnelResources())
      : platform::Application(resources), m_directory(MakeDirectory()) {}
  ~TestApplication() override {
    std::error_code ignored;
    std::filesystem::remove_all(m_directory, ignored);
  }

  std::string ExecutableDirectory() const override { return Directory(); }
  std::string Directory() const { return m_directory.generic_string(); }
  std::string PhraseFilePath() const { return Directory() + "/userdef.txt"; }

 private:
  // A directory of the system's temporary one that no other test, in this process or a
  // test program running beside it, has.
  static std::filesystem::path MakeDirectory() {
    std::random_device random;
    for (;;) {
      const std::filesystem::path path =
          std::filesystem::temp_directory_path() / ("tarnel-ui-" + std::to_string(random()));
      if (std::filesystem::create_directory(path)) return path;
    }
  }

  std::filesystem::path m_directory;
};
