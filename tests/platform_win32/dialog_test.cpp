#include "platform/dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <span>

#include "platform/application.h"
#include "platform/resources.h"
#include "platform/win32/dialog_window.h"
#include "platform/win32/windows_api.h"
#include "tests/named_case.h"

namespace {

constexpr int kIdTestDialog = 1;
constexpr int kIdEdit = 10;
constexpr int kIdApply = 11;

using platform::ControlKind;
using platform::kIdCancel;
using platform::kIdOk;

constexpr platform::ControlTemplate kControls[] = {
    {kIdEdit, ControlKind::kEdit, "", 7, 7, 156, 12,
     platform::kStyleBorder | platform::kStyleTabStop},
    {kIdApply, ControlKind::kPushButton, "Apply", 7, 24, 50, 14, platform::kStyleTabStop},
    {kIdOk, ControlKind::kPushButton, "OK", 60, 24, 50, 14,
     platform::kStyleDefaultButton | platform::kStyleTabStop},
    {kIdCancel, ControlKind::kPushButton, "Cancel", 113, 24, 50, 14, platform::kStyleTabStop},
};
constexpr platform::DialogTemplate kDialogs[] = {
    {kIdTestDialog, 170, 45, "Test", "Arial", 9, kControls},
};
const platform::ResourceBundle kBundle{kDialogs, {}, {}, {"Test", 1, 0, 0, 0}, {}, {}};

// A dialog whose Apply button ends it with kIdApply and which counts its edit box's changes.
// What a test does once the dialog stands, it does from OnInitDialog, where the dialog's
// window exists and its own message loop is about to run.
class TestDialog : public platform::Dialog {
 public:
  explicit TestDialog(std::function<void(TestDialog&)> onInit)
      : Dialog(kIdTestDialog), m_onInit(std::move(onInit)) {}

  HWND Control(int controlId) const { return GetDlgItem(Window()->Handle(), controlId); }

  using Dialog::GetDlgItemText;
  using Dialog::SetDlgItemText;
  int editChanges = 0;

 protected:
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    m_onInit(*this);
    return true;
  }

  std::span<const platform::MessageMapEntry> GetMessageMap() const override {
    static constexpr platform::MessageMapEntry kEntries[] = {
        platform::MapClicked<&TestDialog::OnApply>(kIdApply),
        platform::MapEditChanged<&TestDialog::OnEditChanged>(kIdEdit),
    };
    return kEntries;
  }

 private:
  void OnApply() { EndDialog(kIdApply); }
  void OnEditChanged() { ++editChanges; }

  std::function<void(TestDialog&)> m_onInit;
};

class DialogTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
  }

  platform::Application application{kBundle};
};

// A key as the user presses it: it reaches the control with the focus through the dialog's
// own message loop.
struct KeyCase : NamedCase {
  int focusId;  // the control the focus is put on first
  WPARAM key;
  int result;  // what DoModal returns
};

class DialogKeys : public DialogTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeys, EndTheDialogAsWindowsDialogsDo) {
  const KeyCase& c = GetParam();
  TestDialog dialog([&c](TestDialog& shown) {
    const HWND focus = shown.Control(c.focusId);
    // Posted, so that it comes after the dialog manager has put the focus on the first tab stop.
    PostMessageW(shown.Window()->Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(focus), TRUE);
    PostMessageW(focus, WM_KEYDOWN, c.key, 0);
    PostMessageW(focus, WM_KEYUP, c.key, 0);
  });
  EXPECT_EQ(dialog.DoModal(), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DialogKeys,
    testing::Values(
        KeyCase{{"EnterInTheEditBoxPressesTheDefaultButton"}, kIdEdit, VK_RETURN, kIdOk},
        KeyCase{{"EnterOnAnotherButtonPressesThatButton"}, kIdApply, VK_RETURN, kIdApply},
        KeyCase{{"EscapeCancels"}, kIdEdit, VK_ESCAPE, kIdCancel},
        KeyCase{{"SpaceOnAButtonPressesIt"}, kIdApply, VK_SPACE, kIdApply}),
    CaseName());

TEST_F(DialogTest, AClickReachesItsHandlerAndTheCloseBoxCancels) {
  TestDialog clicked(
      [](TestDialog& shown) { PostMessageW(shown.Control(kIdApply), BM_CLICK, 0, 0); });
  EXPECT_EQ(clicked.DoModal(), kIdApply);
  TestDialog closed(
      [](TestDialog& shown) { PostMessageW(shown.Window()->Handle(), WM_CLOSE, 0, 0); });
  EXPECT_EQ(closed.DoModal(), kIdCancel);
}

TEST_F(DialogTest, SetDlgItemTextTellsTheChangeBeforeItReturnsAndKeepsWholeCharacters) {
  int changesSeen = -1;
  char whole[16] = {};
  char cut[5] = {};
  TestDialog dialog([&](TestDialog& shown) {
    shown.editChanges = 0;
    shown.SetDlgItemText(kIdEdit, "\xE4\xB8\xAD\xE6\x96\x87", 6);  // two Chinese characters
    changesSeen = shown.editChanges;
    shown.GetDlgItemText(kIdEdit, whole, sizeof whole);
    // Room for five bytes and the NUL cuts inside the second character: only the first fits.
    shown.GetDlgItemText(kIdEdit, cut, sizeof cut);
    shown.EndDialog(kIdOk);
  });
  EXPECT_EQ(dialog.DoModal(), kIdOk);
  EXPECT_EQ(changesSeen, 1);
  EXPECT_STREQ(whole, "\xE4\xB8\xAD\xE6\x96\x87");
  EXPECT_STREQ(cut, "\xE4\xB8\xAD");
}

}  // namespace
