#include "platform/icon.h"

#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/win32/native_icon.h"
#include "res/resource_ids.h"
#include "res/tarnel_resources.h"
#include "tests/platform_win32/queued_steps.h"
#include "tests/platform_win32/recording_dialog.h"

namespace {

SIZE IconSize(HICON icon) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return SIZE{};
  BITMAP bitmap{};
  GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return SIZE{bitmap.bmWidth, bitmap.bmHeight};
}

class IconTest : public testing::Test {
 protected:
  platform::Application application{TarnelResources()};
};

TEST_F(IconTest, TheApplicationIconIsMadeInTheSizesAskedFor) {
  const platform::Icon icon = platform::Icon::Load(kIdApplicationIcon);
  ASSERT_FALSE(icon.IsEmpty());
  for (const int pixels : {16, 32, 48}) {
    const HICON native = platform::NativeIcon(icon, pixels);
    ASSERT_NE(native, nullptr) << pixels;
    const SIZE size = IconSize(native);
    EXPECT_EQ(size.cx, pixels);
    EXPECT_EQ(size.cy, pixels);
    EXPECT_EQ(platform::NativeIcon(icon, pixels), native) << "made once for each size";
  }
  EXPECT_TRUE(platform::Icon::Load(-5).IsEmpty());
  EXPECT_EQ(platform::NativeIcon(platform::Icon::Load(-5), 32), nullptr);
}

TEST_F(IconTest, TheAboutBoxShowsTheIconOfItsTemplate) {
  RecordingDialog about(kIdAboutDialog, 0);
  HICON shown = nullptr;
  QueuedSteps steps({[&] {
    for (HWND child = GetWindow(about.Handle(), GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        shown = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
      }
    }
    about.EndDialog(platform::kIdCancel);
    return true;
  }});
  about.DoModal();
  EXPECT_NE(shown, nullptr);
}

}  // namespace
