/*
 * Runs a small dialog with an edit box and two buttons through real key events and checks what its
 * message map, focus order, accelerators and text calls do. ProbeDialog turns each routed click,
 * edit change and command into a string in its event list. The fixture creates the dialog and
 * waits until it is active, then tests send keys to a control and compare the list, the focus, the
 * dialog's result or the text read back.
 */
#include "platform/dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "platform/qt/dialog_window.h"
#include "tests/named_case.h"
#include "tests/ui/test_application.h"

namespace {

constexpr int kIdProbeDialog = 7;
constexpr int kIdEdit = 10;
constexpr int kIdDefault = 11;
constexpr int kIdOther = 12;
constexpr int kIdProbeKeys = 8;
constexpr int kIdCommandUndo = 20;
constexpr int kIdCommandSave = 21;
constexpr int kIdCommandDelete = 22;

// The order matters: the tab test expects focus to start on the first entry and to move down the
// list.
constexpr platform::ControlTemplate kProbeControls[] = {
    {kIdEdit, platform::ControlKind::kEdit, "", 4, 4, 80, 12,
     platform::kStyleBorder | platform::kStyleTabStop},
    {kIdDefault, platform::ControlKind::kPushButton, "Go", 4, 20, 40, 14,
     platform::kStyleDefaultButton | platform::kStyleTabStop},
    {kIdOther, platform::ControlKind::kPushButton, "Other", 50, 20, 40, 14,
     platform::kStyleTabStop},
};
constexpr platform::DialogTemplate kProbeTemplates[] = {
    {kIdProbeDialog, 100, 40, "Probe", "Arial", 10, kProbeControls},
};
using platform::AcceleratorScope;
// One entry for each scope: outside edit boxes, anywhere in the dialog, and on one named control.
// Only the last names a control; the others pass kNoControlId.
constexpr platform::AcceleratorEntry kProbeKeys[] = {
    {'Z', platform::kModifierCtrl, kIdCommandUndo, AcceleratorScope::kOutsideEditBoxes,
     platform::kNoControlId},
    {'S', platform::kModifierCtrl, kIdCommandSave, AcceleratorScope::kDialog,
     platform::kNoControlId},
    {platform::kKeyDelete, platform::kModifierNone, kIdCommandDelete, AcceleratorScope::kControl,
     kIdOther},
};
constexpr platform::AcceleratorTable kProbeAccelerators[] = {{kIdProbeKeys, kProbeKeys}};
const platform::ResourceBundle kProbeResources{kProbeTemplates,    {}, {}, {"Probe", 1, 0, 0, 0},
                                               kProbeAccelerators, {}};

// Records every event its message map routes, as "event:id" plus what the edit box held.
class ProbeDialog : public platform::Dialog {
 public:
  ProbeDialog() : platform::Dialog(kIdProbeDialog) {}

  // The length is in bytes, not characters, so a three-byte character counts as three.
  void Write(const char* text) { SetDlgItemText(kIdEdit, text, static_cast<int>(strlen(text))); }
  // The size includes room for the terminating null, so at most size - 1 bytes of text come back.
  // The string is then cut to the count that was returned.
  std::string Read(int size) const {
    std::string text(static_cast<size_t>(size), '\0');
    text.resize(static_cast<size_t>(GetDlgItemText(kIdEdit, text.data(), size)));
    return text;
  }

  std::vector<std::string> events;

 protected:
  std::span<const platform::MessageMapEntry> GetMessageMap() const override {
    // Static, because the returned span only points at the entries and must stay valid after the
    // call.
    static constexpr platform::MessageMapEntry kEntries[] = {
        platform::MapClicked<&ProbeDialog::OnDefault>(kIdDefault),
        platform::MapClicked<&ProbeDialog::OnOther>(kIdOther),
        platform::MapEditChanged<&ProbeDialog::OnChangeEdit>(kIdEdit),
        platform::MapCommand<&ProbeDialog::OnUndo>(kIdCommandUndo),
        platform::MapCommand<&ProbeDialog::OnSave>(kIdCommandSave),
        platform::MapCommand<&ProbeDialog::OnDelete>(kIdCommandDelete),
    };
    return kEntries;
  }

  bool OnInitDialog() override {
    platform::Dialog::OnInitDialog();
    // Without this the dialog has no accelerator table, and the command entries of the message map
    // would get nothing from the keyboard.
    LoadAccelerators(kIdProbeKeys);
    return true;
  }

 private:
  void OnDefault() { events.push_back("clicked:default"); }
  void OnOther() { events.push_back("clicked:other"); }
  void OnUndo() { events.push_back("command:undo"); }
  void OnSave() { events.push_back("command:save"); }
  void OnDelete() { events.push_back("command:delete"); }
  void OnChangeEdit() {
    char text[32];
    // Reads the box while the change is being reported, so the event shows that the new text is
    // already in place by then.
    GetDlgItemText(kIdEdit, text, sizeof text);
    events.push_back(std::string("changed:") + text);
  }
};

class DialogTest : public testing::Test {
 protected:
  void SetUp() override {
    dialog.Create();
    // Key and focus checks need an active window. If this fails, googletest skips the test body.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.Window()));
  }

  QWidget* Control(int id) { return dialog.Window()->Control(id); }

  // Declared before the dialog, so the resources are there when the dialog is created and outlast
  // it.
  TestApplication application{kProbeResources};
  ProbeDialog dialog;
};

TEST_F(DialogTest, EditChangesArriveBeforeTheWriteReturnsForProgramAndUser) {
  // No event loop turn comes between the write and the check, so a change reported later through
  // the queue would fail here.
  dialog.Write("ab");
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"changed:ab"}));
  QTest::keyClick(Control(kIdEdit), Qt::Key_C);
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"changed:ab", "changed:abc"}));
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonUnlessAnotherButtonHasTheFocus) {
  QTest::keyClick(Control(kIdEdit), Qt::Key_Return);
  // Enter now presses Other, as it has the focus. Tab then wraps round from this last control to
  // the edit box, where Enter means the default button again.
  Control(kIdOther)->setFocus();
  QTest::keyClick(Control(kIdOther), Qt::Key_Return);
  QTest::keyClick(Control(kIdOther), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), Control(kIdEdit));
  QTest::keyClick(Control(kIdEdit), Qt::Key_Return);
  EXPECT_EQ(dialog.events,
            (std::vector<std::string>{"clicked:default", "clicked:other", "clicked:default"}));
}

TEST_F(DialogTest, TabVisitsTheControlsInTemplateOrder) {
  EXPECT_EQ(QApplication::focusWidget(), Control(kIdEdit)) << "focus starts on the first tab stop";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Control(kIdDefault));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Control(kIdOther));
}

TEST_F(DialogTest, EscapeEndsTheDialogWithCancel) {
  QTest::keyClick(Control(kIdEdit), Qt::Key_Escape);
  EXPECT_FALSE(dialog.Window()->isVisible());
  // The window is hidden but not destroyed, so its result can still be read.
  EXPECT_EQ(dialog.Window()->result(), platform::kIdCancel);
  EXPECT_TRUE(dialog.events.empty());
}

TEST_F(DialogTest, TheCloseBoxEndsTheDialogWithCancel) {
  dialog.Window()->close();
  EXPECT_FALSE(dialog.Window()->isVisible());
  EXPECT_EQ(dialog.Window()->result(), platform::kIdCancel);
}

// The name comes from the base and is therefore the first value in each case's braces.
struct KeyCase : NamedCase {
  int focus;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char* command;  // null when the key must send none
  const char* boxText;  // what the box holds afterwards; it held "ab" after typing
};

// Googletest finds this by argument type and prints the name on failure instead of the raw bytes
// of the case.
void PrintTo(const KeyCase& keyCase, std::ostream* out) {
  *out << keyCase.name;
}

class AcceleratorTest : public DialogTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(AcceleratorTest, SendsItsCommandOnlyWhereItsScopeAllows) {
  const KeyCase& keyCase = GetParam();
  // Typed as keys rather than set with Write, so the box has an undo history for the Ctrl+Z case.
  // The events this causes are cleared before the key under test.
  QTest::keyClicks(Control(kIdEdit), "ab");
  dialog.events.clear();
  Control(keyCase.focus)->setFocus();
  QTest::keyClick(Control(keyCase.focus), keyCase.key, keyCase.modifiers);
  std::vector<std::string> expected;
  if (keyCase.command != nullptr) expected.push_back(keyCase.command);
  // The box reports its own edits; only commands are looked at here.
  std::erase_if(dialog.events,
                [](const std::string& event) { return event.starts_with("changed:"); });
  EXPECT_EQ(dialog.events, expected);
  EXPECT_EQ(dialog.Read(32), keyCase.boxText);
}

// Each scope is tried where it applies, and the two narrower ones also where they do not.
// Modifiers must match exactly: Ctrl+Shift+Z does not count as Ctrl+Z. The expected box text shows
// whether the box handled the key itself: only its own undo empties it.
INSTANTIATE_TEST_SUITE_P(
    Cases, AcceleratorTest,
    testing::Values(
        // Ctrl+Z undoes the box's typing in the box, and is the dialog's elsewhere.
        KeyCase{"CtrlZInTheBoxIsTheBoxs", kIdEdit, Qt::Key_Z, Qt::ControlModifier, nullptr, ""},
        KeyCase{"CtrlZOnAButtonIsTheDialogs", kIdOther, Qt::Key_Z, Qt::ControlModifier,
                "command:undo", "ab"},
        KeyCase{"OtherModifiersDoNotMatch", kIdOther, Qt::Key_Z,
                Qt::ControlModifier | Qt::ShiftModifier, nullptr, "ab"},
        KeyCase{"CtrlSActsEverywhere", kIdEdit, Qt::Key_S, Qt::ControlModifier, "command:save",
                "ab"},
        KeyCase{"DeleteOnItsControl", kIdOther, Qt::Key_Delete, Qt::NoModifier, "command:delete",
                "ab"},
        KeyCase{"DeleteOnAnotherControlIsNoCommand", kIdDefault, Qt::Key_Delete, Qt::NoModifier,
                nullptr, "ab"},
        KeyCase{"APlainLetterIsNoCommand", kIdOther, Qt::Key_S, Qt::NoModifier, nullptr, "ab"}),
    CaseName());

TEST_F(DialogTest, ReadingABoxNeverCutsACharacterInHalf) {
  dialog.Write("ab\xE4\xB8\xAD");  // "ab" and a three-byte character
  // The text is five bytes and needs a sixth for the null. With size 5 only four bytes fit, which
  // would split the last character, so it is left out whole.
  EXPECT_EQ(dialog.Read(5), "ab");
  EXPECT_EQ(dialog.Read(6), "ab\xE4\xB8\xAD");
}

TEST_F(DialogTest, TheTitleStartsAsTheCaptionAndReadsBackWholeCharactersOnly) {
  // Reads the title as Read does the box, with the null counted in the size.
  const auto title = [&](int size) {
    std::string text(static_cast<size_t>(size), '\0');
    text.resize(static_cast<size_t>(dialog.GetWindowText(text.data(), size)));
    return text;
  };
  EXPECT_EQ(title(32), "Probe");
  dialog.SetWindowText("Find \xE4\xB8\xAD");  // and a three-byte character
  EXPECT_EQ(dialog.Window()->windowTitle(), QString::fromUtf8("Find \xE4\xB8\xAD"));
  EXPECT_EQ(title(32), "Find \xE4\xB8\xAD");
  // The title is eight bytes, so size 8 leaves room for seven. The three-byte character starts
  // after the fifth and does not fit, which leaves the five bytes before it, blank included.
  EXPECT_EQ(title(8), "Find ");
}

}  // namespace
