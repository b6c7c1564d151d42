/*
 * Creates real tooltips for a child control of a popup window and checks the text they show, how
 * many tools they hold and when their windows go away. The fixture builds the frame and its label
 * anew for each test. A Tooltip pointer is cast to the HWND it stands for, so the checks can ask
 * Windows about the tip directly.
 */
#include "platform/tooltip.h"

#include <gtest/gtest.h>

#include "platform/win32/native_window.h"
#include "platform/win32/tip_window.h"

namespace {

// A dialog's control, standing in a window of its own: the tool of the tips below.
class ToolWindows : public testing::Test {
 protected:
  void SetUp() override {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&classes);
    frame = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                            nullptr);
    label = CreateWindowExW(0, L"STATIC", L"label", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, frame,
                            nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    // A test may have destroyed the frame already; the label, as its child, goes with it.
    if (IsWindow(frame)) DestroyWindow(frame);
  }

  HWND frame = nullptr;
  HWND label = nullptr;
};

TEST_F(ToolWindows, ATipHasOneToolWhoseTextItKeeps) {
  platform::Tooltip* tooltip = platform::CreateTooltip(platform::ControlWindowOf(label));
  ASSERT_NE(tooltip, nullptr);
  const auto tip = reinterpret_cast<HWND>(tooltip);
  char text[] = "https://example.org/\xE4\xB8\xAD";
  platform::AddTool(tooltip, {{0, 0, 100, 20}, text});
  text[0] = 'X';  // the tip keeps a copy of its own
  // The three UTF-8 bytes E4 B8 AD come back as the single UTF-16 unit 4E2D.
  EXPECT_EQ(platform::TipText(tip), L"https://example.org/\x4E2D");
  platform::AddTool(tooltip, {{0, 0, 50, 20}, "second"});
  EXPECT_EQ(platform::TipText(tip), L"second");
  // The second AddTool replaced the first tool, so the count stays at 1.
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  platform::DestroyTooltip(tooltip);
  EXPECT_FALSE(IsWindow(tip));
}

TEST_F(ToolWindows, TheTipGoesWithItsOwnerAndNeedsOne) {
  EXPECT_EQ(platform::CreateTooltip(platform::ControlWindow()), nullptr);
  platform::Tooltip* tooltip = platform::CreateTooltip(platform::ControlWindowOf(label));
  const auto tip = reinterpret_cast<HWND>(tooltip);
  DestroyWindow(frame);
  EXPECT_FALSE(IsWindow(tip));
  platform::DestroyTooltip(tooltip);  // harmless once the owner has taken the tip
}

}  // namespace
