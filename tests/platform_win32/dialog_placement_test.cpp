/*
 * Opens dialogs and measures where they stand, how large they are and how their controls follow a
 * resize. The modal tests take their measurements in queued steps, while DoModal runs the message
 * loop, and compare most of them after it returns. The cascade test uses Create instead and can
 * measure at once. Whether a dialog can be resized depends on its having an entry in kLayouts.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/resources.h"
#include "tests/platform_win32/queued_steps.h"
#include "tests/platform_win32/recording_dialog.h"
#include "tests/platform_win32/window_geometry.h"

namespace {

using platform::ControlKind;

constexpr int kIdSmallDialog = 1;
constexpr int kIdBigDialog = 2;
constexpr int kIdFixedDialog = 3;
constexpr int kIdStays = 20;
constexpr int kIdGrows = 21;
constexpr int kIdMoves = 22;

// Around the layout's point (100, 50): a control above and left of it, one across it both
// ways, and one below and right of it.
constexpr platform::ControlTemplate kLayoutControls[] = {
    {kIdStays, ControlKind::kPushButton, "Stays", 5, 5, 40, 14, platform::kStyleTabStop},
    {kIdGrows, ControlKind::kStaticText, "Grows", 5, 25, 150, 40, platform::kStyleBorder},
    {kIdMoves, ControlKind::kPushButton, "Moves", 110, 70, 40, 14, platform::kStyleTabStop},
};
constexpr platform::ControlTemplate kFixedControls[] = {
    {platform::kIdCancel, ControlKind::kPushButton, "Cancel", 5, 5, 40, 14,
     platform::kStyleTabStop},
};
constexpr platform::DialogTemplate kDialogs[] = {
    {kIdSmallDialog, 160, 90, "Small", "Arial", 9, kLayoutControls},
    // Larger than the test display's whole screen.
    {kIdBigDialog, 900, 700, "Big", "Arial", 9, kLayoutControls},
    {kIdFixedDialog, 60, 30, "Fixed", "Arial", 9, kFixedControls},
};
// The two numbers after the id are the layout's point in dialog units. The fixed dialog has no
// entry, which is what makes it fixed.
constexpr platform::DialogLayout kLayouts[] = {{kIdSmallDialog, 100, 50}, {kIdBigDialog, 100, 50}};
const platform::ResourceBundle kBundle{kDialogs, {}, {}, {"Placement", 1, 0, 0, 0}, {}, kLayouts};

// The primary screen without the taskbar, in screen pixels, the same coordinates as the window
// rectangles it is compared with.
RECT WorkArea() {
  RECT area;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

// Touching edges count as within, so a window that fills the work area exactly passes.
bool Within(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// One pixel of tolerance for halves lost in integer division: a window 101 wide centred in 0 to
// 800 may stand at 349 to 450, whose middle comes out as 399 instead of 400.
void ExpectCentredOver(const RECT& window, const RECT& over) {
  EXPECT_NEAR((window.left + window.right) / 2, (over.left + over.right) / 2, 1);
  EXPECT_NEAR((window.top + window.bottom) / 2, (over.top + over.bottom) / 2, 1);
}

class DialogPlacementTest : public testing::Test {
 protected:
  platform::Application application{kBundle};
};

TEST_F(DialogPlacementTest, AResizableDialogOpensCentredAtItsSizeAndStretchesByItsLayout) {
  RecordingDialog dialog(kIdSmallDialog, 0);
  // templateSize starts as the template's 160 by 90 dialog units; MapDialogRect later turns it
  // into pixels in place. With a base unit 8 pixels wide, 160 units are 160 * 8 / 4 = 320 pixels.
  RECT opened{}, client{}, templateSize{0, 0, 160, 90}, stays{}, grows{}, moves{};
  MINMAXINFO limits{};
  QueuedSteps steps(
      {[&] {
         opened = WindowRectOf(dialog.Handle());
         GetClientRect(dialog.Handle(), &client);
         MapDialogRect(dialog.Handle(), &templateSize);
         stays = ClientGeometryOf(dialog.Control(kIdStays));
         grows = ClientGeometryOf(dialog.Control(kIdGrows));
         moves = ClientGeometryOf(dialog.Control(kIdMoves));
         SendMessageW(dialog.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
         // Grows the outer size by 100 and 50 pixels. The frame keeps its thickness, so the client
         // area grows by the same amounts. SWP_NOMOVE makes the two zeros for the position count
         // for nothing.
         SetWindowPos(dialog.Handle(), nullptr, 0, 0, opened.right - opened.left + 100,
                      opened.bottom - opened.top + 50, SWP_NOMOVE | SWP_NOZORDER);
         return true;
       },
       [&] {
         // The point (100, 50) decides what each control does. "Grows" spans 5 to 155 across and
         // 25 to 65 down, so it crosses the point both ways and its right and bottom edges move.
         // "Moves" begins at (110, 70), beyond the point, and shifts whole. "Stays" ends at (45,
         // 19), before it, and keeps its place.
         const RECT grown = ClientGeometryOf(dialog.Control(kIdGrows));
         const RECT moved = ClientGeometryOf(dialog.Control(kIdMoves));
         const RECT stayed = ClientGeometryOf(dialog.Control(kIdStays));
         EXPECT_TRUE(EqualRect(&stayed, &stays));
         EXPECT_EQ(grown.left, grows.left);
         EXPECT_EQ(grown.top, grows.top);
         EXPECT_EQ(grown.right, grows.right + 100);
         EXPECT_EQ(grown.bottom, grows.bottom + 50);
         EXPECT_EQ(moved.left, moves.left + 100);
         EXPECT_EQ(moved.top, moves.top + 50);
         EXPECT_EQ(moved.right - moved.left, moves.right - moves.left);
         dialog.EndDialog(platform::kIdCancel);
         return true;
       }});
  dialog.DoModal();
  // Has to come before the comparisons: if the steps had not run, the rectangles would still be
  // zero.
  ASSERT_TRUE(steps.Done());
  ExpectCentredOver(opened, WorkArea());
  EXPECT_TRUE(EqualRect(&client, &templateSize)) << "the template's size in its font's pixels";
  // The minimum is compared with the outer size, frame included, because ptMinTrackSize limits the
  // whole window and not its client area.
  EXPECT_EQ(limits.ptMinTrackSize.x, opened.right - opened.left) << "no smaller than it opened";
  EXPECT_EQ(limits.ptMinTrackSize.y, opened.bottom - opened.top);
}

TEST_F(DialogPlacementTest, ADialogLargerThanTheWorkAreaOpensWithinIt) {
  RecordingDialog dialog(kIdBigDialog, 0);
  RECT opened{};
  QueuedSteps steps({[&] {
    opened = WindowRectOf(dialog.Handle());
    dialog.EndDialog(platform::kIdCancel);
    return true;
  }});
  dialog.DoModal();
  const RECT area = WorkArea();
  EXPECT_TRUE(Within(opened, area));
  // Being within the area would also hold for a dialog that opened far too small; equal width
  // shows that it was cut down no further than needed.
  EXPECT_EQ(opened.right - opened.left, area.right - area.left) << "as wide as there is room";
}

TEST_F(DialogPlacementTest, ADialogOfFixedSizeOpensCentredOverItsOwner) {
  RecordingDialog owner(kIdSmallDialog, 0);
  RecordingDialog fixed(kIdFixedDialog, 0, &owner);
  RECT ownerRect{}, fixedRect{};
  QueuedSteps steps({[&] {
                       ownerRect = WindowRectOf(owner.Handle());
                       // This call blocks inside the first step until the second, run by the inner
                       // dialog's own loop, ends that dialog. The owner is therefore measured
                       // before the call, and the third step closes it once both are done.
                       fixed.DoModal();
                       return true;
                     },
                     [&] {
                       fixedRect = WindowRectOf(fixed.Handle());
                       fixed.EndDialog(platform::kIdCancel);
                       return true;
                     },
                     [&] {
                       owner.EndDialog(platform::kIdCancel);
                       return true;
                     }});
  owner.DoModal();
  ASSERT_TRUE(steps.Done());
  ExpectCentredOver(fixedRect, ownerRect);
}

TEST_F(DialogPlacementTest, MainWindowsCascadeAndAClosedOneGivesItsPlaceBack) {
  // Held by pointer so that it can be destroyed in the middle of the test, while the second dialog
  // still stands.
  auto first = std::make_unique<RecordingDialog>(kIdSmallDialog, 0);
  RecordingDialog second(kIdSmallDialog, 0);
  first->Create();
  second.Create();
  const RECT firstRect = WindowRectOf(first->Handle());
  const RECT secondRect = WindowRectOf(second.Handle());
  EXPECT_GT(secondRect.left, firstRect.left);
  // Equal offsets across and down make the step diagonal; its length is left open.
  EXPECT_EQ(secondRect.left - firstRect.left, secondRect.top - firstRect.top)
      << "a step right and down";
  // Must come before the third dialog is created. The second still holds its place, so the third
  // can match the first only if the freed place is used again instead of the cascade going on.
  first.reset();
  RecordingDialog third(kIdSmallDialog, 0);
  third.Create();
  const RECT thirdRect = WindowRectOf(third.Handle());
  EXPECT_TRUE(EqualRect(&thirdRect, &firstRect)) << "where the closed one stood";
}

}  // namespace
