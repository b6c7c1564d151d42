#include "platform/application.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/dialog.h"
#include "platform/resources.h"
#include "tests/platform_win32/queued_steps.h"
#include "tests/platform_win32/recording_dialog.h"

namespace {

constexpr int kIdMainDialog = 1;
constexpr int kIdChildDialog = 2;
constexpr platform::ControlTemplate kControls[] = {
    {platform::kIdCancel, platform::ControlKind::kPushButton, "Cancel", 5, 5, 40, 14,
     platform::kStyleTabStop},
};
constexpr platform::DialogTemplate kDialogs[] = {
    {kIdMainDialog, 60, 30, "Main", "Arial", 9, kControls},
    {kIdChildDialog, 60, 30, "Child", "Arial", 9, kControls},
};
const platform::ResourceBundle kBundle{kDialogs, {}, {}, {"Run", 1, 0, 0, 0}, {}, {}};

// Shows two main windows and a window of the first, then closes them one after the other
// with the close box. A step that is reached ends the loop with kStillRunning instead.
class TwoWindowApplication : public platform::Application {
 public:
  static constexpr int kStillRunning = 99;

  TwoWindowApplication() : Application(kBundle) {}

  bool InitInstance() override {
    first = std::make_unique<RecordingDialog>(kIdMainDialog, 0);
    second = std::make_unique<RecordingDialog>(kIdMainDialog, 0);
    child = std::make_unique<RecordingDialog>(kIdChildDialog, 0, first.get());
    first->Create();
    second->Create();
    child->Create();
    steps = std::make_unique<QueuedSteps>(std::deque<Step>{
        [this] {
          PostMessageW(first->Handle(), WM_CLOSE, 0, 0);
          return true;
        },
        [this] {
          // A window of another still shows, but that alone would not keep the loop going.
          reachedWithOneMainWindow = second->IsWindowVisible() && child->IsWindowVisible();
          PostMessageW(second->Handle(), WM_CLOSE, 0, 0);
          return true;
        },
        [] {
          PostQuitMessage(kStillRunning);
          return true;
        }});
    return true;
  }

  std::unique_ptr<RecordingDialog> first, second, child;
  std::unique_ptr<QueuedSteps> steps;
  bool reachedWithOneMainWindow = false;
};

TEST(ApplicationTest, RunEndsWhenTheLastMainWindowCloses) {
  TwoWindowApplication application;
  char name[] = "test";
  char* arguments[] = {name, nullptr};
  EXPECT_EQ(application.Run(1, arguments), 0);
  EXPECT_TRUE(application.reachedWithOneMainWindow);
  EXPECT_EQ(application.steps->Remaining(), 1u) << "the last step ran: the loop went on";
}

}  // namespace
