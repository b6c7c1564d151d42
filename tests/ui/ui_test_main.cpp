#include <gtest/gtest.h>

#include <QApplication>

#include "tests/ui/test_platform.h"

// The UI tests drive real widgets on the offscreen platform unless told otherwise, so that
// they run, and are listed at build time, on a machine without a display.
int main(int argc, char** argv) {
  SetUpTestPlatform("full-hd.json");
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
