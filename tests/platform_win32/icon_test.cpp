/*
 * Checks that the application icon is made at each requested size and kept, and that the About box
 * shows it at the size its template gives. Sizes come from the bitmaps behind the native handles.
 * The dialog test collects its handles and rectangles in a queued step while the box stands, and
 * compares them after DoModal has returned.
 */
#include "platform/icon.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/application.h"
#include "platform/resources.h"
#include "platform/win32/native_icon.h"
#include "res/resource_ids.h"
#include "res/tarnel_resources.h"
#include "tests/platform_win32/queued_steps.h"
#include "tests/platform_win32/recording_dialog.h"

namespace {

// GetIconInfo hands out copies of both bitmaps, which the caller must delete or each call leaks
// them. An icon without a colour bitmap is measured by its mask, and a failed call gives 0 by 0.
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
    // The same handle on a second request shows that the icon keeps what it made. The test does
    // not destroy it, as it is shared.
    EXPECT_EQ(platform::NativeIcon(icon, pixels), native) << "made once for each size";
  }
  // No icon has the id -5: loading gives an empty icon, and an empty icon gives a null handle.
  EXPECT_TRUE(platform::Icon::Load(-5).IsEmpty());
  EXPECT_EQ(platform::NativeIcon(platform::Icon::Load(-5), 32), nullptr);
}

// The control draws the picture at the size of the template's rectangle, as the Linux About
// box shows it, instead of growing to the picture's size as an icon control would.
TEST_F(IconTest, TheAboutBoxShowsTheIconOfItsTemplateAtTheTemplatesRectangle) {
  const platform::DialogTemplate* aboutTemplate =
      platform::FindDialogTemplate(TarnelResources(), kIdAboutDialog);
  ASSERT_NE(aboutTemplate, nullptr);
  const auto iconControl = std::find_if(
      aboutTemplate->controls.begin(), aboutTemplate->controls.end(),
      [](const auto& control) { return control.kind == platform::ControlKind::kStaticIcon; });
  ASSERT_NE(iconControl, aboutTemplate->controls.end());
  RecordingDialog about(kIdAboutDialog, 0);
  HICON shown = nullptr;
  // The right and bottom fields hold the width and height, not edges. MapDialogRect scales each
  // field on its own from dialog units, so they come out as a width and height in pixels, which is
  // why the checks below compare them with differences of shownRect.
  RECT shownRect{},
      templateRect{iconControl->x, iconControl->y, iconControl->width, iconControl->height};
  QueuedSteps steps({[&] {
    const HWND control = about.Control(iconControl->id);
    shown = reinterpret_cast<HICON>(SendMessageW(control, STM_GETICON, 0, 0));
    GetWindowRect(control, &shownRect);
    // Maps two points, the corners of the rectangle, from the screen to the dialog's client area,
    // where the template's position counts from.
    MapWindowPoints(nullptr, about.Handle(), reinterpret_cast<POINT*>(&shownRect), 2);
    MapDialogRect(about.Handle(), &templateRect);
    about.EndDialog(platform::kIdCancel);
    return true;
  }});
  about.DoModal();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shownRect.left, templateRect.left);
  EXPECT_EQ(shownRect.top, templateRect.top);
  EXPECT_EQ(shownRect.right - shownRect.left, templateRect.right);
  EXPECT_EQ(shownRect.bottom - shownRect.top, templateRect.bottom);
  // The picture made for that size, so that it is not stretched from another.
  EXPECT_EQ(IconSize(shown).cx, templateRect.right);
}

}  // namespace
