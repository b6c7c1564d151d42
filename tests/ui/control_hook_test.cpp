/*
 * Opens a dialog holding one label, installs a procedure on that label and checks which events
 * reach it and what its return value does. The procedure finds its ProcedureLog through the
 * control's user data, writes each event there and returns true only for a paint it did itself.
 * Tests then grab the label, send mouse events, run a timer or destroy the dialog, and compare the
 * log or the pixels with what they expect.
 */
#include "platform/control_hook.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/qt/dialog_window.h"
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
const platform::ResourceBundle kHookResources{kHookTemplates, {}, {}, {"Hook", 1, 0, 0, 0}, {}, {}};

using Kind = platform::ControlEventKind;

// What the procedure saw; it is the control's user data.
struct ProcedureLog {
  bool paintsItself = false;
  std::vector<Kind> events;
  std::vector<int> timerIds;
  std::string textAtDestroy;
};

// Paints the control green itself when told to, and lets every other event through.
bool RecordingProc(platform::ControlWindow control, const platform::ControlEvent& event) {
  auto& log = *static_cast<ProcedureLog*>(control.GetUserData());
  log.events.push_back(event.kind);
  if (event.kind == Kind::kTimer) log.timerIds.push_back(event.timerId);
  if (event.kind == Kind::kDestroy) {
    char text[32];
    // Read while the event is handled, because the test looks at the text only after the dialog is
    // gone.
    control.GetText(text, sizeof text);
    log.textAtDestroy = text;
  }
  // An erase is let through even when the log says to paint, so only kPaint is ever answered with
  // true.
  if (event.kind != Kind::kPaint || !log.paintsItself) return false;
  event.paint->FillRect(control.ClientRect(), platform::Color{0, 255, 0});
  return true;
}

class ControlHookTest : public testing::Test {
 protected:
  void Open(bool paintsItself) {
    log.paintsItself = paintsItself;
    dialog = std::make_unique<platform::Dialog>(kIdHookDialog);
    dialog->Create();
    platform::ControlWindow label = platform::GetDlgItem(*dialog, kIdLabel);
    ASSERT_FALSE(label.IsNull());
    // Must come before SetWindowProc: the procedure dereferences the user data without a null
    // check on its first event.
    label.SetUserData(&log);
    label.AddStyle(platform::kStyleNotify);
    label.SetWindowProc(&RecordingProc);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog->Window()));
  }

  QWidget* Label() { return dialog->Window()->Control(kIdLabel); }

  // The events seen so far, paints left out.
  std::vector<Kind> PointerEvents() const {
    // Erases are dropped along with paints, since repaints may come at moments the test does not
    // choose. Timer and destroy events stay in.
    std::vector<Kind> seen;
    for (Kind kind : log.events) {
      if (kind != Kind::kPaint && kind != Kind::kEraseBackground) seen.push_back(kind);
    }
    return seen;
  }

  // Members go in reverse order: the dialog first, while the log its label still writes to exists,
  // and the application last.
  TestApplication application{kHookResources};
  ProcedureLog log;
  std::unique_ptr<platform::Dialog> dialog;
};

TEST_F(ControlHookTest, AProcedureThatPaintsReplacesTheControlsOwnPainting) {
  Open(true);
  const QImage image = Label()->grab().toImage();
  EXPECT_EQ(image.pixelColor(1, 1), QColor(0, 255, 0));
  // A quarter across at mid-height is where the label's own text would leave dark pixels.
  EXPECT_EQ(image.pixelColor(image.width() / 4, image.height() / 2), QColor(0, 255, 0))
      << "the label's text was drawn after all";
}

TEST_F(ControlHookTest, EventsTheProcedurePassesOnStillReachTheControl) {
  Open(false);
  const QImage image = Label()->grab().toImage();
  bool hasText = false;
  for (int x = 0; x < image.width() && !hasText; ++x) {
    hasText = image.pixelColor(x, image.height() / 2).lightness() < 100;
  }
  EXPECT_TRUE(hasText);
  // Every paint starts with an erase.
  ASSERT_GE(log.events.size(), 2u);
  EXPECT_EQ(log.events[0], Kind::kEraseBackground);
  EXPECT_EQ(log.events[1], Kind::kPaint);
}

TEST_F(ControlHookTest, PointerEventsReachTheProcedureAndDestroyComesLast) {
  Open(false);
  // Drops what opening the dialog logged, so the exact comparison below starts from nothing.
  log.events.clear();
  QTest::mouseMove(Label(), QPoint(5, 5));
  QTest::mousePress(Label(), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(Label(), Qt::LeftButton, {}, QPoint(5, 5));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Label(), &leave);
  dialog.reset();
  // The move gives the first two entries, and the release adds none.
  const std::vector<Kind> expected = {Kind::kSetCursor, Kind::kMouseMove, Kind::kLeftButtonDown,
                                      Kind::kMouseLeave, Kind::kDestroy};
  EXPECT_EQ(PointerEvents(), expected);
  EXPECT_EQ(log.textAtDestroy, "label text") << "the control still stands at kDestroy";
}

TEST_F(ControlHookTest, TimersTickUntilKilledAndSentEventsArriveAtOnce) {
  Open(false);
  log.events.clear();
  platform::ControlWindow label = platform::GetDlgItem(*dialog, kIdLabel);
  label.SetTimer(7, 10);
  ASSERT_TRUE(QTest::qWaitFor([&] { return log.timerIds.size() >= 2; }, 5000));
  label.KillTimer(7);
  // Counted after the kill; the wait that follows runs the event loop, so a late tick would raise
  // the count.
  const size_t ticks = log.timerIds.size();
  QTest::qWait(50);
  EXPECT_EQ(log.timerIds.size(), ticks) << "the timer ticked after it was killed";
  EXPECT_EQ(log.timerIds, std::vector<int>(ticks, 7));

  // No event loop turn lies between sending and checking, so the event must be logged before
  // SendEvent returns. False is the procedure's own answer.
  EXPECT_FALSE(label.SendEvent(platform::ControlEvent{Kind::kMouseLeave}));
  EXPECT_EQ(PointerEvents().back(), Kind::kMouseLeave);
}

TEST_F(ControlHookTest, AMissingControlIsTheNullWindow) {
  Open(false);
  EXPECT_TRUE(platform::GetDlgItem(*dialog, 99).IsNull());
}

}  // namespace
