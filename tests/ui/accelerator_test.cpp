/*
 * Checks which accelerator entry a key press selects. Each case hands MatchAccelerator the same
 * small table and one press, then compares the command id of the entry it returns. The cases vary
 * the key, the modifiers, the focused control and whether that control is an edit box.
 */
#include "platform/accelerator.h"
#include "tests/named_case.h"

#include <gtest/gtest.h>

namespace {

using platform::AcceleratorScope;
using platform::kModifierCtrl;
using platform::kModifierShift;
using platform::kNoControlId;

constexpr int kIdEdit = 10;
constexpr int kIdList = 11;

// Order matters, as the first matching entry wins: Ctrl+S gives command 3, not 5.
constexpr platform::AcceleratorEntry kEntries[] = {
    {'Z', kModifierCtrl, 1, AcceleratorScope::kOutsideEditBoxes, kNoControlId},
    {'Z', kModifierCtrl | kModifierShift, 2, AcceleratorScope::kOutsideEditBoxes, kNoControlId},
    {'S', kModifierCtrl, 3, AcceleratorScope::kDialog, kNoControlId},
    {platform::kKeyDelete, 0, 4, AcceleratorScope::kControl, kIdList},
    {'S', kModifierCtrl, 5, AcceleratorScope::kDialog, kNoControlId},  // never reached
};
constexpr platform::AcceleratorTable kTable{1, kEntries};

struct MatchCase : NamedCase {
  platform::KeyPress press;
  int command;  // 0: no entry matches
};

class MatchAcceleratorTest : public testing::TestWithParam<MatchCase> {};

TEST_P(MatchAcceleratorTest, FindsTheFirstEntryOfTheKeyModifiersAndFocus) {
  const platform::AcceleratorEntry* entry = platform::MatchAccelerator(kTable, GetParam().press);
  // A null result is turned into 0, which no entry uses as its command id, so it can't be mistaken
  // for a match.
  EXPECT_EQ(entry != nullptr ? entry->commandId : 0, GetParam().command);
}

// With the focus in an edit box, Ctrl+Z matches nothing but Ctrl+S still gives 3, as its scope is
// the whole dialog. Delete gives 4 on kIdList, the control its entry names, and 0 on kIdEdit.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatchAcceleratorTest,
    testing::Values(
        MatchCase{"OutsideEditBoxesOnTheList", {'Z', kModifierCtrl, kIdList, false}, 1},
        MatchCase{"OutsideEditBoxesWithoutFocus", {'Z', kModifierCtrl, kNoControlId, false}, 1},
        MatchCase{"NotInAnEditBox", {'Z', kModifierCtrl, kIdEdit, true}, 0},
        MatchCase{
            "ModifiersMatchExactly", {'Z', kModifierCtrl | kModifierShift, kIdList, false}, 2},
        MatchCase{"NoModifierIsNoMatch", {'Z', 0, kIdList, false}, 0},
        MatchCase{"DialogScopeInAnEditBox", {'S', kModifierCtrl, kIdEdit, true}, 3},
        MatchCase{"ControlScopeOnItsControl", {platform::kKeyDelete, 0, kIdList, false}, 4},
        MatchCase{"ControlScopeElsewhere", {platform::kKeyDelete, 0, kIdEdit, true}, 0},
        MatchCase{"AKeyNoTableCanName", {0, kModifierCtrl, kIdList, false}, 0}),
    CaseName());

}  // namespace
