/*
 * Posts keys to the controls of running dialogs and checks which commands the dialogs receive.
 * DoModal blocks until the dialog ends, so what a test does meanwhile is queued beforehand as
 * steps that run while the message loop turns. RecordingDialog collects the commands in
 * `received`, which the tests compare with the expected list. The first test covers the scopes of
 * accelerators in one modal dialog, the second a modeless window beside a modal one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/resources.h"
#include "tests/named_case.h"
#include "tests/platform_win32/queued_steps.h"
#include "tests/platform_win32/recording_dialog.h"

namespace {

using platform::AcceleratorScope;
using platform::ControlKind;
using platform::kIdCancel;
using platform::kIdOk;
using platform::kNoControlId;

// Dialogs and accelerator tables are listed separately in the bundle, so the two sets of ids may
// share numbers.
constexpr int kIdMainDialog = 1;
constexpr int kIdFindDialog = 2;
constexpr int kIdMainKeys = 1;
constexpr int kIdFindKeys = 2;
constexpr uint32_t kTabStop = platform::kStyleTabStop;

// No button here has the default style, unlike in the Find window. Target is there to own the
// Delete accelerator, which is bound to that one control.
constexpr platform::ControlTemplate kMainControls[] = {
    {kIdEdit, ControlKind::kEdit, "", 7, 7, 156, 12, platform::kStyleBorder | kTabStop},
    {kIdApply, ControlKind::kPushButton, "Apply", 7, 24, 50, 14, kTabStop},
    {kIdTarget, ControlKind::kPushButton, "Target", 60, 24, 50, 14, kTabStop},
    {kIdCancel, ControlKind::kPushButton, "Cancel", 113, 24, 50, 14, kTabStop},
};
// A Find window: its box, the button Enter presses, and Cancel, which hides it.
constexpr platform::ControlTemplate kFindControls[] = {
    {kIdEdit, ControlKind::kEdit, "", 7, 7, 156, 12, platform::kStyleBorder | kTabStop},
    {kIdOk, ControlKind::kPushButton, "Next", 60, 24, 50, 14,
     platform::kStyleDefaultButton | kTabStop},
    {kIdCancel, ControlKind::kPushButton, "Cancel", 113, 24, 50, 14, kTabStop},
};
constexpr platform::DialogTemplate kDialogs[] = {
    {kIdMainDialog, 170, 45, "Main", "Arial", 9, kMainControls},
    {kIdFindDialog, 170, 45, "Find", "Arial", 9, kFindControls},
};

using platform::kModifierCtrl;
using platform::kModifierNone;
// Covers the three scopes: the whole dialog, anywhere but in edit boxes, and a single control. The
// last column names that control and is kNoControlId for the other scopes.
constexpr platform::AcceleratorEntry kMainKeys[] = {
    {'S', kModifierCtrl, kIdTestSave, AcceleratorScope::kDialog, kNoControlId},
    {'Z', kModifierCtrl, kIdTestUndo, AcceleratorScope::kOutsideEditBoxes, kNoControlId},
    {platform::kKeyDelete, kModifierNone, kIdTestDelete, AcceleratorScope::kControl, kIdTarget},
    {platform::kKeyF3, kModifierNone, kIdTestNext, AcceleratorScope::kDialog, kNoControlId},
};
// F3 sends the same command as in the main table, so the dialog that records kIdTestNext tells
// whose table was used.
constexpr platform::AcceleratorEntry kFindKeys[] = {
    {platform::kKeyF3, kModifierNone, kIdTestNext, AcceleratorScope::kDialog, kNoControlId},
};
constexpr platform::AcceleratorTable kTables[] = {{kIdMainKeys, kMainKeys},
                                                  {kIdFindKeys, kFindKeys}};
const platform::ResourceBundle kBundle{kDialogs, {}, {}, {"Keys", 1, 0, 0, 0}, kTables, {}};

class DialogKeyboardTest : public testing::Test {
 protected:
  // Also runs after a failed test, so that a Ctrl or Shift held for one case does not change the
  // keys of the next.
  void TearDown() override { ReleaseModifiers(); }

  platform::Application application{kBundle};
};

struct AcceleratorCase : NamedCase {
  int focusId;
  WPARAM key;
  std::vector<int> held;
  std::vector<int> commands;  // what the dialog receives
};

class Accelerators : public DialogKeyboardTest,
                     public testing::WithParamInterface<AcceleratorCase> {};

TEST_P(Accelerators, SendTheirCommandsWhereTheFocusAllows) {
  const AcceleratorCase& c = GetParam();
  RecordingDialog dialog(kIdMainDialog, kIdMainKeys);
  // The key is only posted, so the dialog is ended in a step of its own. Ending it in the first
  // step would give the loop no turn to handle the key.
  QueuedSteps steps({[&] {
                       dialog.GotoDlgCtrl(c.focusId);
                       PostKey(dialog.Control(c.focusId), c.key, c.held);
                       return true;
                     },
                     [&] {
                       dialog.EndDialog(kIdCancel);
                       return true;
                     }});
  dialog.DoModal();
  EXPECT_EQ(dialog.received, c.commands);
}

// Several cases differ in one condition alone: Ctrl+Z sends kIdTestUndo from Apply but nothing
// from the edit box, and nothing from Apply either once Shift is held too. An empty list means
// that no command at all may arrive.
INSTANTIATE_TEST_SUITE_P(
    Keys, Accelerators,
    testing::Values(
        AcceleratorCase{{"AnywhereInTheDialog"}, kIdEdit, 'S', {VK_CONTROL}, {kIdTestSave}},
        AcceleratorCase{{"OutsideEditBoxes"}, kIdApply, 'Z', {VK_CONTROL}, {kIdTestUndo}},
        AcceleratorCase{{"NotInAnEditBox"}, kIdEdit, 'Z', {VK_CONTROL}, {}},
        AcceleratorCase{{"ModifiersMustMatchExactly"}, kIdApply, 'Z', {VK_CONTROL, VK_SHIFT}, {}},
        AcceleratorCase{{"WithoutItsModifier"}, kIdApply, 'S', {}, {}},
        AcceleratorCase{{"InItsControl"}, kIdTarget, VK_DELETE, {}, {kIdTestDelete}},
        AcceleratorCase{{"NotInAnotherControl"}, kIdEdit, VK_DELETE, {}, {}},
        AcceleratorCase{{"FunctionKey"}, kIdApply, VK_F3, {}, {kIdTestNext}}),
    CaseName());

// The Find window stands beside the modal main dialog: its keys work as in a dialog of its
// own, its accelerators are its own, and the main dialog stays usable.
TEST_F(DialogKeyboardTest, AModelessWindowBesideAModalDialogHasTheKeysOfADialog) {
  RecordingDialog main(kIdMainDialog, kIdMainKeys);
  // Declared after its owner, so it is destroyed before it.
  RecordingDialog find(kIdFindDialog, kIdFindKeys, &main);
  QueuedSteps steps({
      [&] {
        // As the main dialog opens its Find window: the focus in the box makes it active.
        find.Create();
        find.GotoDlgCtrl(kIdEdit);
        return true;
      },
      WaitUntilActive([&] { return find.Handle(); }),
      [&] {
        // Sets the focus again now that the window is active, so that Tab is sure to start from
        // the edit box.
        find.GotoDlgCtrl(kIdEdit);
        PostKey(find.Control(kIdEdit), VK_TAB);
        return true;
      },
      [&] {
        // Checked one step after the key was posted. The button follows the edit box in
        // kFindControls, and that order is the tab order.
        EXPECT_EQ(GetFocus(), find.Control(kIdOk)) << "Tab moves to the next tab stop";
        // Enter on a focused button presses that button, so the focus goes back to the box first;
        // otherwise the default button would not be what is tested.
        find.GotoDlgCtrl(kIdEdit);
        PostKey(find.Control(kIdEdit), VK_RETURN);
        return true;
      },
      [&] {
        PostKey(find.Control(kIdEdit), VK_F3);
        return true;
      },
      [&] {
        EXPECT_EQ(find.received, (std::vector<int>{kIdOk, kIdTestNext}))
            << "Enter presses the default button; F3 is the window's own accelerator";
        // A modal dialog disables its owner while it is open. Find was opened with Create, so the
        // main dialog must still take the click posted next.
        EXPECT_TRUE(IsWindowEnabled(main.Handle()));
        PostMessageW(main.Control(kIdApply), BM_CLICK, 0, 0);
        return true;
      },
      [&] {
        PostKey(find.Control(kIdEdit), VK_ESCAPE);
        return true;
      },
      [&] {
        // Escape must act on Find alone. Had it reached the main dialog, its kIdCancel would also
        // show in main.received at the end.
        EXPECT_FALSE(find.IsWindowVisible()) << "Escape hides the window";
        EXPECT_TRUE(main.IsWindowVisible());
        main.EndDialog(kIdCancel);
        return true;
      },
  });
  main.DoModal();
  // Most expectations stand inside the steps, so a loop that ended early would skip them silently;
  // this catches that.
  EXPECT_TRUE(steps.Done());
  // Apply alone: the Enter, F3 and Escape typed in Find did not reach the main dialog, although
  // its own table has F3 as well.
  EXPECT_EQ(main.received, (std::vector<int>{kIdApply}));
}

}  // namespace
