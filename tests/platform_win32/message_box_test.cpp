/*
 * Opens real message boxes and answers them from inside their own modal loops. A test first queues
 * steps in QueuedSteps, whose timer ticks run them, and then enters the call that blocks until a
 * step has answered the box. The steps find the box with OpenBox, read it with Look, and send it a
 * key, a click or a close through AnswerBox. What they saw comes back in variables captured by
 * reference, which the test checks once the blocking call has returned.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phrases/windows/wide_text.h"
#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/resources.h"
#include "tests/named_case.h"
#include "tests/platform_win32/queued_steps.h"
#include "tests/platform_win32/recording_dialog.h"

namespace {

using platform::kIdCancel;
using platform::kIdNo;
using platform::kIdOk;
using platform::kIdYes;

constexpr int kIdsQuestion = 1;
constexpr int kIdsUtf8 = 2;
constexpr int kIdsGb18030 = 3;
constexpr int kIdsBig5 = 4;
constexpr int kIdsCancel = 5;
constexpr int kIdsKeep = 6;
constexpr int kIdsDrop = 7;
constexpr int kIdsTwoLines = 8;

// The question holds a character outside ASCII, so the tests also show that text passes as UTF-8
// from the table to the window. With the argument "a.txt", the %1 gives way to that name.
constexpr platform::StringResource kStrings[] = {
    {kIdsQuestion, "Read %1 as \xE4\xB8\xAD?"},
    {kIdsUtf8, "UTF-8"},
    {kIdsGb18030, "GB18030"},
    {kIdsBig5, "Big5"},
    {kIdsCancel, "Cancel"},
    {kIdsKeep, "Keep"},
    {kIdsDrop, "Drop"},
    {kIdsTwoLines, "%1\nis gone."},
};
constexpr int kIdMainDialog = 1;
constexpr int kIdFindDialog = 2;
constexpr platform::ControlTemplate kControls[] = {
    {kIdCancel, platform::ControlKind::kPushButton, "Cancel", 5, 5, 40, 14,
     platform::kStyleTabStop},
};
constexpr platform::DialogTemplate kDialogs[] = {
    {kIdMainDialog, 120, 60, "Main", "Arial", 9, kControls},
    {kIdFindDialog, 60, 30, "Find", "Arial", 9, kControls},
};
// OpenBox looks for the name "Box Test" as the title of the box, so the two must change together.
const platform::ResourceBundle kBundle{kDialogs, kStrings, {}, {"Box Test", 1, 0, 0, 0}, {}, {}};

// How a test answers the box.
enum class Answer { kClick, kEnter, kEscape, kCloseBox };

// What the box showed when it was answered.
struct SeenBox {
  std::string text;
  std::vector<std::string> captions;  // of the buttons, left to right
  std::string defaultCaption;         // of the button that shows itself as the default
  std::string focusCaption;           // of the button that has the focus
};

// The buffer starts as zeros, so a window without text gives an empty string. A text longer than
// 255 UTF-16 units comes back cut off.
std::string TextOf(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, static_cast<int>(std::size(text)));
  return Utf8FromWide(text);
}

bool HasClass(HWND window, const wchar_t* name) {
  wchar_t className[32] = {};
  GetClassNameW(window, className, static_cast<int>(std::size(className)));
  // Window class names do not depend on case, so neither does the comparison.
  return lstrcmpiW(className, name) == 0;
}

// The box of this thread that is open: a window of the dialog class with the program's name.
HWND OpenBox() {
  HWND found = nullptr;
  // The callback captures nothing, as it must to convert to a plain function pointer, and so it
  // reaches `found` through the LPARAM.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM result) {
        // A box that exists but does not show yet is passed over, so the step that asked tries
        // again on a later tick. The title tells the box from other dialogs of the thread.
        if (!HasClass(window, L"#32770") || !IsWindowVisible(window) ||
            TextOf(window) != "Box Test") {
          return TRUE;
        }
        *reinterpret_cast<HWND*>(result) = window;
        // FALSE ends the enumeration at the first match. Without a match `found` stays null.
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

std::vector<HWND> ButtonsOf(HWND box) {
  std::vector<HWND> buttons;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (HasClass(child, L"Button")) buttons.push_back(child);
  }
  // GetWindow walks the children in z-order, which need not be their order on the screen. Sorting
  // by the left edge lets the tests list captions as a user reads them.
  std::sort(buttons.begin(), buttons.end(), [](HWND left, HWND right) {
    RECT a, b;
    GetWindowRect(left, &a);
    GetWindowRect(right, &b);
    return a.left < b.left;
  });
  return buttons;
}

SeenBox Look(HWND box) {
  SeenBox seen;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    // A static control without text, such as one that holds an icon, must not replace the message.
    if (HasClass(child, L"Static") && GetWindowTextLengthW(child) > 0) seen.text = TextOf(child);
  }
  for (HWND button : ButtonsOf(box)) {
    seen.captions.push_back(TextOf(button));
    // The button types are values within BS_TYPEMASK, not separate flags, so the masked value is
    // compared as a whole.
    if ((GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
      seen.defaultCaption = TextOf(button);
    }
    // GetFocus knows only the calling thread's focus. That is enough here, because the steps run
    // on the thread that shows the box.
    if (GetFocus() == button) seen.focusCaption = TextOf(button);
  }
  return seen;
}

// Answers the box once it is open as `answer` says; for a click, on the button `caption`.
bool AnswerBox(Answer answer, const std::string& caption, SeenBox* seen) {
  HWND box = OpenBox();
  // False tells QueuedSteps to try the step again on the next tick, so a test need not know when
  // the box appears.
  if (box == nullptr) return false;
  // The box is read before it is answered, since the answer may close it.
  if (seen != nullptr) *seen = Look(box);
  switch (answer) {
    case Answer::kClick:
      for (HWND button : ButtonsOf(box)) {
        // The click is posted, not sent, so this step returns before the box's loop handles it.
        if (TextOf(button) == caption) PostMessageW(button, BM_CLICK, 0, 0);
      }
      break;
    case Answer::kEnter:
      // The key goes to the control with the focus, as a real key press would, and the box's own
      // loop turns it into an answer.
      PostKey(GetFocus(), VK_RETURN);
      break;
    case Answer::kEscape:
      PostKey(GetFocus(), VK_ESCAPE);
      break;
    case Answer::kCloseBox:
      PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
  }
  return true;
}

class MessageBoxTest : public testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so the application is there before the test
  // body opens a box and goes away after it.
  platform::Application application{kBundle};
};

// One row of the table: the style to open, what the box must show, how it is answered and the id
// that must come back. `clicked` stays empty for the other answers, as AnswerBox reads the caption
// only for a click.
struct StyleCase : NamedCase {
  platform::MessageBoxStyle style;
  std::vector<std::string> captions;
  std::string defaultCaption;
  Answer answer;
  std::string clicked;  // for kClick
  int result;
};

class MessageBoxStyles : public MessageBoxTest, public testing::WithParamInterface<StyleCase> {};

TEST_P(MessageBoxStyles, ShowTheButtonsOfTheStyleAndAnswerAsChosen) {
  const StyleCase& c = GetParam();
  SeenBox seen;
  // The steps must be queued before the box opens, because ShowMessageBox does not return until
  // one of them has answered it.
  QueuedSteps steps({[&] { return AnswerBox(c.answer, c.clicked, &seen); }});
  EXPECT_EQ(platform::ShowMessageBox(kIdsQuestion, c.style, {"a.txt"}), c.result);
  EXPECT_TRUE(steps.Done());
  EXPECT_EQ(seen.text, "Read a.txt as \xE4\xB8\xAD?");
  EXPECT_EQ(seen.captions, c.captions);
  EXPECT_EQ(seen.defaultCaption, c.defaultCaption);
  // The button drawn as the default must also hold the focus, so both are held against the same
  // caption.
  EXPECT_EQ(seen.focusCaption, c.defaultCaption);
}

using platform::MessageBoxStyle;
const std::vector<std::string> kOk = {"OK"};
const std::vector<std::string> kOkCancel = {"OK", "Cancel"};
const std::vector<std::string> kSave = {"Save", "Don't Save", "Cancel"};

// A box with OK alone returns kIdOk even for Escape and the close box. Where there is a Cancel
// button, the rows expect kIdCancel from them.
INSTANTIATE_TEST_SUITE_P(
    Styles, MessageBoxStyles,
    testing::Values(
        StyleCase{{"NoticeEnter"}, MessageBoxStyle::kOk, kOk, "OK", Answer::kEnter, "", kIdOk},
        StyleCase{
            {"NoticeEscapeIsOk"}, MessageBoxStyle::kOk, kOk, "OK", Answer::kEscape, "", kIdOk},
        StyleCase{
            {"NoticeCloseBoxIsOk"}, MessageBoxStyle::kOk, kOk, "OK", Answer::kCloseBox, "", kIdOk},
        StyleCase{{"OkCancelEnterIsOk"},
                  MessageBoxStyle::kQuestionOkCancel,
                  kOkCancel,
                  "OK",
                  Answer::kEnter,
                  "",
                  kIdOk},
        StyleCase{{"OkCancelEscape"},
                  MessageBoxStyle::kQuestionOkCancel,
                  kOkCancel,
                  "OK",
                  Answer::kEscape,
                  "",
                  kIdCancel},
        StyleCase{{"OkCancelClickCancel"},
                  MessageBoxStyle::kQuestionOkCancel,
                  kOkCancel,
                  "OK",
                  Answer::kClick,
                  "Cancel",
                  kIdCancel},
        StyleCase{{"SaveEnterSaves"},
                  MessageBoxStyle::kQuestionSaveDiscardCancel,
                  kSave,
                  "Save",
                  Answer::kEnter,
                  "",
                  kIdYes},
        StyleCase{{"SaveClickDontSave"},
                  MessageBoxStyle::kQuestionSaveDiscardCancel,
                  kSave,
                  "Save",
                  Answer::kClick,
                  "Don't Save",
                  kIdNo},
        StyleCase{{"SaveCloseBoxCancels"},
                  MessageBoxStyle::kQuestionSaveDiscardCancel,
                  kSave,
                  "Save",
                  Answer::kCloseBox,
                  "",
                  kIdCancel}),
    CaseName());

// Enter must choose Cancel although it stands last, after the buttons with ids 101 to 103.
TEST_F(MessageBoxTest, AQuestionShowsItsOwnButtonsAndEnterTakesTheSafeAnswer) {
  constexpr platform::QuestionButton kButtons[] = {
      {kIdsUtf8, 101}, {kIdsGb18030, 102}, {kIdsBig5, 103}, {kIdsCancel, kIdCancel}};
  SeenBox seen;
  QueuedSteps enter({[&] { return AnswerBox(Answer::kEnter, "", &seen); }});
  EXPECT_EQ(platform::AskQuestion(kIdsQuestion, kButtons, {"b.txt"}), kIdCancel);
  EXPECT_EQ(seen.captions, (std::vector<std::string>{"UTF-8", "GB18030", "Big5", "Cancel"}));
  EXPECT_EQ(seen.defaultCaption, "Cancel");

  // `click` becomes the current set while `enter` still lives. The one step of `enter` has run by
  // then, and a tick of either timer serves the current set.
  QueuedSteps click({[] { return AnswerBox(Answer::kClick, "Big5", nullptr); }});
  EXPECT_EQ(platform::AskQuestion(kIdsQuestion, kButtons, {"b.txt"}), 103);
}

TEST_F(MessageBoxTest, CtrlCCopiesTheTextWithItsLineBreaks) {
  constexpr platform::QuestionButton kButtons[] = {{kIdsKeep, 11}, {kIdsCancel, kIdCancel}};
  std::wstring copied;
  QueuedSteps steps({[] {
                       if (OpenBox() == nullptr) return false;
                       // Control is held only in the thread's key state, and it has to stay so
                       // until the box has handled the posted key. The next step therefore lets it
                       // go, not this one.
                       PostKey(GetFocus(), 'C', {VK_CONTROL});
                       return true;
                     },
                     [&] {
                       ReleaseModifiers();
                       if (OpenClipboard(nullptr)) {
                         if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                           // The handle still belongs to the clipboard, so the text is copied out
                           // while it is locked and the handle is not freed.
                           copied = static_cast<const wchar_t*>(GlobalLock(data));
                           GlobalUnlock(data);
                         }
                         CloseClipboard();
                       }
                       return AnswerBox(Answer::kEscape, "", nullptr);
                     }});
  EXPECT_EQ(platform::AskQuestion(kIdsTwoLines, kButtons, {"C:\\a.txt"}), kIdCancel)
      << "the key copies and answers nothing";
  // The resource has a bare "\n" after %1, while the clipboard text must have "\r\n".
  EXPECT_EQ(copied, L"C:\\a.txt\r\nis gone.");
}

TEST_F(MessageBoxTest, AQuestionWithoutCancelIgnoresEscapeAndTheCloseBox) {
  constexpr platform::QuestionButton kButtons[] = {{kIdsKeep, 11}, {kIdsDrop, 12}};
  // Each step needs the box to be open still. Had Escape or the close box ended it, the call would
  // have returned with the click still queued and Done() false.
  QueuedSteps steps({[] { return AnswerBox(Answer::kEscape, "", nullptr); },
                     [] { return AnswerBox(Answer::kCloseBox, "", nullptr); },
                     [] { return AnswerBox(Answer::kClick, "Drop", nullptr); }});
  EXPECT_EQ(platform::AskQuestion(kIdsQuestion, kButtons), 12);
  EXPECT_TRUE(steps.Done());
}

// A box the Find window opens holds off the main dialog too, which its own loop would
// otherwise still serve beneath it.
TEST_F(MessageBoxTest, ABoxTakesTheInputOfEveryWindowOfTheProgramUntilItIsAnswered) {
  RecordingDialog main(kIdMainDialog, 0);
  RecordingDialog find(kIdFindDialog, 0, &main);
  // Both flags start as true, so the checks at the end fail if the step that reads them never
  // runs.
  bool mainEnabledUnderTheBox = true;
  bool findEnabledUnderTheBox = true;
  HWND boxOwner = nullptr;
  HWND findHandle = nullptr;
  QueuedSteps steps({[&] {
                       find.Create();
                       find.GotoDlgCtrl(kIdCancel);
                       return true;
                     },
                     WaitUntilActive([&] { return find.Handle(); }),
                     [&] {
                       // This call blocks inside the step, and the next step runs from the box's
                       // loop. That works because QueuedSteps takes a step off the queue before
                       // running it.
                       platform::ShowMessageBox(kIdsQuestion, platform::MessageBoxStyle::kOk);
                       // Once the box is answered, both windows must take input again.
                       EXPECT_TRUE(IsWindowEnabled(main.Handle()));
                       EXPECT_TRUE(IsWindowEnabled(find.Handle()));
                       // This ends main.DoModal, which the test body is waiting in.
                       main.EndDialog(kIdCancel);
                       return true;
                     },
                     [&] {
                       if (OpenBox() == nullptr) return false;
                       boxOwner = GetWindow(OpenBox(), GW_OWNER);
                       // The handles are taken while the windows exist, because the comparison
                       // comes after DoModal has returned.
                       findHandle = find.Handle();
                       mainEnabledUnderTheBox = IsWindowEnabled(main.Handle());
                       findEnabledUnderTheBox = IsWindowEnabled(find.Handle());
                       return AnswerBox(Answer::kEnter, "", nullptr);
                     }});
  main.DoModal();
  EXPECT_TRUE(steps.Done());
  EXPECT_EQ(boxOwner, findHandle) << "the box opens over the window it was asked from";
  EXPECT_FALSE(mainEnabledUnderTheBox);
  EXPECT_FALSE(findEnabledUnderTheBox);
}

}  // namespace
