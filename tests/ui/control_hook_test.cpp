#include "platform/control_hook.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/dialog_window.h"
#include "tests/ui/test_application.h"

namespace {

constexpr int kIdHookDialog = 8;
constexpr int kIdLabel = 20;

constexpr platform::ControlTemplate kHookControls[] = {
    {kIdLabel, platform::ControlKind::kStaticText, "label text", 4, 4, 80, 10, 0},
};
constexpr platform::DialogTemplate kHookTemplates[] = {
    {kIdHookDialog, 100, 40, "Hook", "Arial", 10, kHookControls},
};
const platform::ResourceBundle kHookResources{kHookTemplates, {}, {}, {"Hook", 1, 0, 0, 0}};

// What a hook saw, shared with the test because the dialog owns the hook.
struct HookLog {
  std::vector<platform::ControlEventKind> events;
  std::string textAtDestroy;
};

// Paints the control green itself when told to, and lets every other event through.
class RecordingHook : public platform::ControlHook {
 public:
  RecordingHook(HookLog& log, bool paintsItself) : m_log(log), m_paintsItself(paintsItself) {}

  bool OnControlEvent(platform::ControlWindow& control,
                      const platform::ControlEvent& event) override {
    m_log.events.push_back(event.kind);
    if (event.kind == platform::ControlEventKind::kDestroy) {
      char text[32];
      control.GetText(text, sizeof text);
      m_log.textAtDestroy = text;
    }
    if (event.kind != platform::ControlEventKind::kPaint || !m_paintsItself) return false;
    event.paint->FillRect(control.ClientRect(), platform::Color{0, 255, 0});
    return true;
  }

 private:
  HookLog& m_log;
  bool m_paintsItself;
};

class ControlHookTest : public testing::Test {
 protected:
  void Open(bool paintsItself) {
    dialog = std::make_unique<platform::Dialog>(kIdHookDialog);
    dialog->Create();
    ASSERT_TRUE(dialog->InstallHook(kIdLabel, std::make_unique<RecordingHook>(log, paintsItself)));
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog->Window()));
  }

  QWidget* Label() { return dialog->Window()->Control(kIdLabel); }

  TestApplication application{kHookResources};
  HookLog log;
  std::unique_ptr<platform::Dialog> dialog;
};

TEST_F(ControlHookTest, AHookThatPaintsReplacesTheControlsOwnPainting) {
  Open(true);
  const QImage image = Label()->grab().toImage();
  EXPECT_EQ(image.pixelColor(1, 1), QColor(0, 255, 0));
  EXPECT_EQ(image.pixelColor(image.width() / 4, image.height() / 2), QColor(0, 255, 0))
      << "the label's text was drawn after all";
}

TEST_F(ControlHookTest, EventsTheHookPassesOnStillReachTheControl) {
  Open(false);
  const QImage image = Label()->grab().toImage();
  bool hasText = false;
  for (int x = 0; x < image.width() && !hasText; ++x) {
    hasText = image.pixelColor(x, image.height() / 2).lightness() < 100;
  }
  EXPECT_TRUE(hasText);
}

TEST_F(ControlHookTest, PointerEventsReachTheHookAndDestroyComesLast) {
  Open(false);
  log.events.clear();
  QTest::mouseMove(Label(), QPoint(5, 5));
  QTest::mousePress(Label(), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(Label(), Qt::LeftButton, {}, QPoint(5, 5));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Label(), &leave);
  dialog.reset();
  using Kind = platform::ControlEventKind;
  const std::vector<Kind> expected = {Kind::kMouseMove, Kind::kLeftButtonDown, Kind::kMouseLeave,
                                      Kind::kDestroy};
  std::vector<Kind> seen;
  for (Kind kind : log.events) {
    if (kind != Kind::kPaint) seen.push_back(kind);
  }
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(log.textAtDestroy, "label text") << "the control still stands at kDestroy";
}

TEST_F(ControlHookTest, NoHookForAMissingControl) {
  Open(false);
  EXPECT_FALSE(dialog->InstallHook(99, std::make_unique<RecordingHook>(log, false)));
}

}  // namespace
