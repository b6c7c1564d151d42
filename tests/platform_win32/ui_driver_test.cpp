// The UI tests' driver on the Win32 backend, against a dialog of its own: what the dialog
// tests of ui/ rely on when they type, press, click and answer message boxes.
#include "tests/ui/ui_driver.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/resources.h"
#include "platform/win32/dialog_window.h"
#include "platform/win32/windows_api.h"
#include "tests/named_case.h"

namespace {

using platform::ControlKind;
using platform::kIdCancel;
using platform::kIdOk;
using ui_driver::Key;
using ui_driver::WindowDriver;

// The first two ids name dialog templates, the rest controls. No control id is used in both
// dialogs, so a control id alone tells the two windows apart.
constexpr int kIdDriven = 1;
constexpr int kIdOther = 2;
constexpr int kIdEdit = 10;
constexpr int kIdAsk = 11;
constexpr int kIdCheck = 12;
constexpr int kIdOtherEdit = 20;

// OK carries the default-button style, so it is the button that Enter presses from the edit box.
constexpr platform::ControlTemplate kControls[] = {
    {kIdEdit, ControlKind::kEdit, "", 7, 7, 156, 12,
     platform::kStyleBorder | platform::kStyleTabStop},
    {kIdCheck, ControlKind::kCheckBox, "Check", 7, 22, 60, 10, platform::kStyleTabStop},
    {kIdAsk, ControlKind::kPushButton, "Ask", 7, 36, 50, 14, platform::kStyleTabStop},
    {kIdOk, ControlKind::kPushButton, "OK", 60, 36, 50, 14,
     platform::kStyleDefaultButton | platform::kStyleTabStop},
    {kIdCancel, ControlKind::kPushButton, "Cancel", 113, 36, 50, 14, platform::kStyleTabStop},
};
constexpr platform::ControlTemplate kOtherControls[] = {
    {kIdOtherEdit, ControlKind::kEdit, "", 7, 7, 100, 12,
     platform::kStyleBorder | platform::kStyleTabStop},
};
constexpr platform::DialogTemplate kDialogs[] = {
    {kIdDriven, 170, 57, "Driven", "Arial", 9, kControls},
    {kIdOther, 115, 26, "Other", "Arial", 9, kOtherControls},
};
const platform::ResourceBundle kBundle{kDialogs, {}, {}, {"Test", 1, 0, 0, 0}, {}, {}};

// A modeless dialog that remembers how it ended and asks a question with Ask.
class DrivenDialog : public platform::Dialog {
 public:
  DrivenDialog() : Dialog(kIdDriven) {}

  // Stays 0 until OnOK or OnCancel runs, so a test can tell which of the two ended the dialog.
  int ended = 0;
  std::vector<int> answers;

 protected:
  void OnOK() override {
    ended = kIdOk;
    Dialog::OnOK();
  }
  void OnCancel() override {
    ended = kIdCancel;
    Dialog::OnCancel();
  }
  // Only Ask needs an entry here; OK and Cancel arrive through the overrides above. The entries
  // are static, so the returned span stays valid after the call.
  std::span<const platform::MessageMapEntry> GetMessageMap() const override {
    static constexpr platform::MessageMapEntry kEntries[] = {
        platform::MapClicked<&DrivenDialog::OnAsk>(kIdAsk),
    };
    return kEntries;
  }

 private:
  // MessageBoxW returns only when the box is answered, so each entry of answers stands for one
  // finished box. The dialog's window owns the box, which is why the tests expect Driven as the
  // owner's title.
  void OnAsk() {
    answers.push_back(MessageBoxW(Window()->Handle(), L"Keep \x4E2D?", L"Question",
                                  MB_OKCANCEL | MB_ICONQUESTION));
  }
};

class UiDriverTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
  }

  // The dialog is created first and the driver made for it afterwards, hence the optional. Waiting
  // for activation comes last, as the tests go on to type and press keys.
  void SetUp() override {
    dialog.Create();
    window.emplace(dialog);
    ASSERT_TRUE(window->WaitUntilActive());
  }

  // Members are destroyed in reverse order: the driver goes before the dialog it was made from,
  // and the application outlives them all.
  platform::Application application{kBundle};
  ui_driver::MessageBoxAnswerer boxes;
  DrivenDialog dialog;
  std::optional<WindowDriver> window;
};

TEST_F(UiDriverTest, TypesReplacingTheTextOrAtTheCursorAndPastes) {
  // Letters from the keyboard, a Chinese character and one outside the first plane as an
  // input method hands them over.
  window->Type(kIdEdit, "aB \xE4\xB8\xAD\xF0\x9F\x98\x80");
  EXPECT_EQ(window->Text(kIdEdit), "aB \xE4\xB8\xAD\xF0\x9F\x98\x80");
  window->Type(kIdEdit, "xz");
  EXPECT_EQ(window->Text(kIdEdit), "xz");
  // With the cursor after the first letter of xz, typing y gives xyz, where Type would have
  // replaced the whole text.
  window->SetCursor(kIdEdit, 1);
  window->TypeAtCursor(kIdEdit, "y");
  EXPECT_EQ(window->Text(kIdEdit), "xyz");
  window->CursorToEnd(kIdEdit);
  window->Paste(kIdEdit, "!?");
  EXPECT_EQ(window->Text(kIdEdit), "xyz!?");
  // Undo takes back just the paste, so xyz!? becomes xyz again.
  window->Press(kIdEdit, Key::kZ, ui_driver::kCtrl);
  EXPECT_EQ(window->Text(kIdEdit), "xyz") << "Ctrl+Z reached the box with Ctrl held";
  window->Type(kIdEdit, "");
  EXPECT_EQ(window->Text(kIdEdit), "");
  window->SetText(kIdEdit, "given");
  window->SelectAll(kIdEdit);
  EXPECT_EQ(window->SelectedText(kIdEdit), "given");
  EXPECT_TRUE(window->HasFocus(kIdEdit));
  window->Click(kIdCheck);
  EXPECT_TRUE(window->IsChecked(kIdCheck));
  EXPECT_TRUE(boxes.Messages().empty());
}

// The keys pass through the loop that Windows runs for a modal dialog, where Enter and Escape
// become the default button and Cancel.
struct EndCase : NamedCase {
  int focus;
  Key key;
  // When set, the window is closed instead, and focus and key are not used.
  bool byCloseBox;
  int ended;
};

class DriverEnds : public UiDriverTest, public testing::WithParamInterface<EndCase> {};

TEST_P(DriverEnds, TheDialogAsTheUserWould) {
  const EndCase& c = GetParam();
  if (c.byCloseBox) {
    window->Close();
  } else {
    window->Press(c.focus, c.key);
  }
  EXPECT_EQ(dialog.ended, c.ended);
  EXPECT_FALSE(window->IsShown());
}

// Enter in the edit box ends with OK, while Escape ends with Cancel even though the Ask button has
// the focus. The close box counts as Cancel too.
INSTANTIATE_TEST_SUITE_P(
    Ways, DriverEnds,
    testing::Values(EndCase{"EnterInTheBox", kIdEdit, Key::kReturn, false, kIdOk},
                    EndCase{"EscapeOnAButton", kIdAsk, Key::kEscape, false, kIdCancel},
                    EndCase{"CloseBox", kIdEdit, Key::kReturn, true, kIdCancel}),
    CaseName());

TEST_F(UiDriverTest, AnswersEachBoxWithTheQueuedButtonOrKeyAndKeepsItsText) {
  window->Type(kIdEdit, "typed");
  // The answer is queued before the click, since the click leads into MessageBoxW, which waits for
  // it.
  boxes.Answer("Cancel");
  window->Click(kIdAsk);
  boxes.AnswerByKey(Key::kEscape);
  window->Click(kIdAsk);
  std::string seenWhileAsking;
  boxes.WhileAsking([&] { seenWhileAsking = window->Text(kIdEdit); });
  window->Click(kIdAsk);  // nothing queued: OK
  EXPECT_EQ(dialog.answers, (std::vector<int>{IDCANCEL, IDCANCEL, IDOK}));
  EXPECT_EQ(boxes.Messages(), std::vector<std::string>(3, "Keep \xE4\xB8\xAD?"));
  EXPECT_EQ(boxes.Owners(), std::vector<std::string>(3, "Driven"));
  EXPECT_EQ(seenWhileAsking, "typed");
  EXPECT_TRUE(window->IsShown());
}

TEST_F(UiDriverTest, FindsAnotherShownWindowByAControlOfIts) {
  EXPECT_FALSE(WindowDriver::Shown(kIdOtherEdit).has_value());
  // As a local, this dialog is destroyed before the fixture's dialog, which is its parent.
  platform::Dialog other(kIdOther, &dialog);
  other.Create();
  const std::optional<WindowDriver> found = WindowDriver::Shown(kIdOtherEdit);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->Title(), "Other");
  EXPECT_TRUE(found->IsShown());
}

}  // namespace
