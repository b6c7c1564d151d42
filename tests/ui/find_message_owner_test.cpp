// A message of the Find window above a main dialog that runs modally, as the program runs it;
// the modality is made with the Qt backend's own means here.
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "platform/qt/dialog_window.h"
#include "tests/ui/find_test.h"

namespace {

// The box belongs to the window the user is in: the window manager gives the focus back to
// it, so that Escape then closes the Find window and not the editor.
TEST_F(FindTest, ItsMessageBelongsToTheFindWindowAboveTheModalMainDialog) {
  OpenWithAmbiguousEncoding(kFindSample);
  // The program runs the main dialog modally; the Find window stays usable above it.
  dialog.Window()->hide();
  dialog.Window()->setWindowModality(Qt::ApplicationModal);
  dialog.Window()->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.Window()));
  OpenFindWindow();
  ASSERT_TRUE(findWindow->WaitUntilActive());
  Search("nowhere", false);
  Press(kIdFindNext);
  ASSERT_EQ(Messages(), std::vector<std::string>{Message(kIdsFindNotFound)});
  EXPECT_EQ(boxes.Owners(), std::vector<std::string>{findWindow->Title()});
}

}  // namespace
