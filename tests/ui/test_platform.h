#pragma once

#include <QTemporaryDir>
#include <cstdlib>
#include <string>

// Sets up what the UI tests run on, before the QApplication is made: Qt's offscreen platform,
// unless another platform was asked for, showing the screen that the JSON file `screen` of
// tests/ui/screens describes (the platform's own screen, 800 x 800 pixels, is narrower than
// the main dialog), and a runtime directory of the process's own, so that the windows of
// tests running side by side do not cascade off each other.
inline void SetUpTestPlatform(const char* screen) {
  const char* asked = std::getenv("QT_QPA_PLATFORM");
  if (asked == nullptr || std::string(asked) == "offscreen") {
    const std::string platform =
        std::string("offscreen:configfile=") + TARNEL_TEST_SCREENS + "/" + screen;
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
  }
  static const QTemporaryDir runtimeDirectory;
  setenv("XDG_RUNTIME_DIR", runtimeDirectory.path().toLocal8Bit().constData(), 1);
}
