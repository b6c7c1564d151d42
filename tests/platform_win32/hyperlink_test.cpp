/*
 * Opens the real About box and follows its link label through the unvisited, hovered and visited
 * looks by reading pixels from the screen. The work is done by queued steps that run while DoModal
 * blocks, so they are set up before it, and what they store in local variables is checked after
 * the box has closed. Clicks go to a recording opener instead of the desktop. The test needs a
 * visible desktop and moves the real pointer.
 */
#include "ui/hyperlink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "phrases/windows/wide_text.h"
#include "platform/application.h"
#include "platform/win32/desktop_target.h"
#include "platform/win32/dialog_window.h"
#include "res/resource_ids.h"
#include "res/tarnel_resources.h"
#include "tests/platform_win32/queued_steps.h"
#include "ui/about_dlg.h"

namespace {

// The pixels of the label's client area in `color`, as the screen shows them.
int CountPixels(HWND label, platform::Color color) {
  // Carries out a pending repaint now, so that the pixels read are those of the label's present
  // state.
  UpdateWindow(label);
  RECT client;
  GetClientRect(label, &client);
  HDC dc = GetDC(label);
  int count = 0;
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) {
      // Adds one for an exact match, so pixels blended by text smoothing are not counted.
      count += GetPixel(dc, x, y) == RGB(color.red, color.green, color.blue);
    }
  }
  ReleaseDC(label, dc);
  return count;
}

// The widest run of `color` in one row: the underline spans the text, the glyphs do not.
int WidestRow(HWND label, platform::Color color) {
  RECT client;
  GetClientRect(label, &client);
  HDC dc = GetDC(label);
  int widest = 0;
  for (int y = 0; y < client.bottom; ++y) {
    int row = 0;
    for (int x = 0; x < client.right; ++x) {
      row += GetPixel(dc, x, y) == RGB(color.red, color.green, color.blue);
    }
    widest = std::max(widest, row);
  }
  ReleaseDC(label, dc);
  return widest;
}

// Wants at least one pixel in the given colour as well as none in the other two, so a blank label
// fails.
bool ShowsOnly(HWND label, platform::Color shown) {
  int others = 0;
  for (const platform::Color color : {g_linkColor, g_linkHoverColor, g_linkVisitedColor}) {
    if (!(color == shown)) others += CountPixels(label, color);
  }
  return CountPixels(label, shown) > 0 && others == 0;
}

// In screen coordinates, as SetCursorPos takes them.
POINT CentreOf(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Global because the opener below captures nothing; SetUp empties it for each test.
std::vector<std::wstring> g_opened;

class HyperlinkTest : public testing::Test {
 protected:
  void SetUp() override {
    g_opened.clear();
    platform::g_desktopOpener = [](const std::wstring& target) {
      g_opened.push_back(target);
      return true;
    };
  }
  void TearDown() override { platform::g_desktopOpener = m_realOpener; }

  // Declared before the dialog so that it is built first and destroyed last.
  platform::Application application{TarnelResources()};
  CAboutDlg about;

 private:
  // Taken while the fixture is constructed, before SetUp puts the recorder in its place; read any
  // later, it would hold the recorder and TearDown would restore nothing.
  platform::DesktopOpener m_realOpener = platform::g_desktopOpener;
};

// The pointer is moved for real, as the label's hover ends when it finds the pointer gone.
TEST_F(HyperlinkTest, TheAboutBoxLabelHoversShowsTheHandAndOpensItsAddressOnce) {
  HWND label = nullptr;
  std::string address;
  int underline = 0;
  QueuedSteps steps({
      [&] {
        // Returning false means the step is not done yet: pixels can be read once the box is on
        // the screen.
        if (!about.IsWindowVisible()) return false;
        label = ::GetDlgItem(about.Window()->Handle(), kIdAboutLink);
        wchar_t text[128] = {};
        GetWindowTextW(label, text, 128);
        address = Utf8FromWide(text);
        // Without SS_NOTIFY a static control lets mouse input through to the dialog beneath it.
        EXPECT_TRUE(GetWindowLongW(label, GWL_STYLE) & SS_NOTIFY) << "the label hears the pointer";
        EXPECT_TRUE(ShowsOnly(label, g_linkColor)) << "unvisited, not hovered";
        SendMessageW(label, WM_SETCURSOR, reinterpret_cast<WPARAM>(label),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, reinterpret_cast<const wchar_t*>(IDC_HAND)));
        const POINT centre = CentreOf(label);
        SetCursorPos(centre.x, centre.y);
        POINT inLabel = centre;
        ScreenToClient(label, &inLabel);
        // The message takes client coordinates, unlike SetCursorPos, hence the conversion above.
        PostMessageW(label, WM_MOUSEMOVE, 0, MAKELPARAM(inLabel.x, inLabel.y));
        return true;
      },
      [&] {
        EXPECT_TRUE(ShowsOnly(label, g_linkHoverColor)) << "hovered";
        underline = WidestRow(label, g_linkHoverColor);
        SetCursorPos(0, 0);
        return true;
      },
      // The label looks for the pointer every tenth of a second.
      [&] { return CountPixels(label, g_linkColor) > 0; },
      [&] {
        EXPECT_TRUE(ShowsOnly(label, g_linkColor)) << "the hover ends when the pointer leaves";
        PostMessageW(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        PostMessageW(label, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        return true;
      },
      [&] {
        EXPECT_TRUE(ShowsOnly(label, g_linkVisitedColor)) << "visited";
        about.EndDialog(platform::kIdOk);
        return true;
      },
  });
  about.DoModal();
  EXPECT_TRUE(steps.Done());
  EXPECT_GT(underline, 40) << "an underline runs under the hovered text";
  EXPECT_EQ(address, "https://www.tarnel.org/");
  // Comparing the whole vector shows that one click opened the address once, not merely that it
  // was opened.
  EXPECT_EQ(g_opened, (std::vector<std::wstring>{WideFromUtf8(address)}));
}

}  // namespace
