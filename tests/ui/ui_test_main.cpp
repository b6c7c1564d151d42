#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "tests/ui/test_platform.h"

// The UI tests drive real widgets on the offscreen platform unless told otherwise, so that
// they run, and are listed at build time, on a machine without a display.
int main(int argc, char** argv) {
  SetUpTestPlatform("full-hd.json");
  QApplication application(argc, argv);
  // What a Save keeps in the user's cache directory (copies of old contents, and notes of those
  // beside a file with more names) belongs to the tests' own files, not to the user's.
  const QTemporaryDir cache;
  qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
