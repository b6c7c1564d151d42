/*
 * Drives an edit box limited by SetEditEncoding through typing, pasting, Shift+Insert and composed
 * input, and compares the bytes it then holds with those expected. Each dialog test hands a
 * function to Run, which opens a modal dialog; OnInitDialog calls that function while the controls
 * exist and then ends the dialog, so the checks run inside DoModal. The fixture's Application has
 * to stand before a dialog is built. Refusals open real message boxes, which a thread hook reads
 * and closes so that the run does not wait for a user. The last test calls the conversion
 * functions directly, without a window.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/resources.h"
#include "platform/win32/dialog_window.h"
#include "platform/win32/encoded_wide_text.h"
#include "platform/win32/windows_api.h"
#include "tests/named_case.h"

namespace {

constexpr int kIdEditDialog = 1;
constexpr int kIdEdit = 10;
constexpr int kIdCodeEdit = 11;
constexpr int kIdRefusal = 100;

using platform::ControlKind;

// The second box differs in its place and in kStyleNoInputMethod, whose effect
// ABoxForCodesHasNoInputMethod reads back.
constexpr platform::ControlTemplate kControls[] = {
    {kIdEdit, ControlKind::kEdit, "", 7, 7, 156, 12,
     platform::kStyleBorder | platform::kStyleTabStop},
    {kIdCodeEdit, ControlKind::kEdit, "", 7, 20, 156, 12,
     platform::kStyleBorder | platform::kStyleTabStop | platform::kStyleNoInputMethod},
};
constexpr platform::DialogTemplate kDialogs[] = {
    {kIdEditDialog, 170, 40, "Edit", "Arial", 10, kControls},
};
// Filled in with the encoding's name, the refused character and its code point, as in: Big5 has no
// code for "简" (U+7B80).
constexpr platform::StringResource kStrings[] = {
    {kIdRefusal, "%1 has no code for \"%2\" (%3)."},
};
// IsMessageBox knows a message box by the name "Test" given here, so the two must change together,
// and no dialog here may take that caption.
const platform::ResourceBundle kBundle{kDialogs, kStrings, {}, {"Test", 1, 0, 0, 0}, {}, {}};

// A dialog with one edit box, on which a test runs once the dialog stands.
class EditDialog : public platform::Dialog {
 public:
  explicit EditDialog(std::function<void(EditDialog&)> test)
      : Dialog(kIdEditDialog), m_test(std::move(test)) {}

  HWND Edit() const { return GetDlgItem(Window()->Handle(), kIdEdit); }
  // Builds the string from the returned length, not up to a NUL. The buffer bounds what can be
  // read back: limits used with it must stay below 64 bytes, and the largest here is 20.
  std::string Bytes() const {
    char buffer[64];
    const int length = GetDlgItemText(kIdEdit, buffer, sizeof buffer);
    return std::string(buffer, static_cast<size_t>(length));
  }
  // Sends one WM_CHAR for each UTF-16 unit, so U+20000 arrives as two messages, D840 and then
  // DC00, and the box has to join them. SendMessageW returns once the box has handled the unit, so
  // Bytes can be read straight afterwards.
  void Type(const std::wstring& typed) const {
    for (const wchar_t unit : typed) SendMessageW(Edit(), WM_CHAR, unit, 0);
  }
  void Paste(const std::wstring& text) const {
    PutOnClipboard(text);
    SendMessageW(Edit(), WM_PASTE, 0, 0);
  }
  // Returns void because ASSERT_TRUE leaves the function with a plain return. The clipboard
  // belongs to the whole desktop, so another program holding it open makes the assertion fail.
  void PutOnClipboard(const std::wstring& text) const {
    ASSERT_TRUE(OpenClipboard(Window()->Handle()));
    // Emptying also makes the dialog's window the clipboard's owner, which SetClipboardData relies
    // on.
    EmptyClipboard();
    // The clipboard takes movable memory. The size counts the closing NUL: two characters need (2
    // + 1) * 2 = 6 bytes.
    const HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::wmemcpy(static_cast<wchar_t*>(GlobalLock(data)), text.c_str(), text.size() + 1);
    GlobalUnlock(data);
    // Once this succeeds the system owns the memory, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();
  }
  using Dialog::GetDlgItemText;
  using Dialog::IsDlgItemTextAsGiven;
  using Dialog::SetDlgItemText;
  using Dialog::SetEditEncoding;

 protected:
  // The base class goes first, so that the test finds the dialog set up. EndDialog comes after the
  // test, as the window handles are needed until then.
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    m_test(*this);
    EndDialog(platform::kIdOk);
    return true;
  }

 private:
  std::function<void(EditDialog&)> m_test;
};

class EditEncodingTest : public testing::Test {
 protected:
  // A result of kIdOk shows that the test function was reached and returned, since EndDialog
  // follows it in OnInitDialog.
  static void Run(const std::function<void(EditDialog&)>& test) {
    EditDialog dialog(test);
    EXPECT_EQ(dialog.DoModal(), platform::kIdOk);
  }

  platform::Application application{kBundle};
};

// Text typed or pasted into an empty box held to `maxBytes` bytes of `encoding`.
struct LimitCase : NamedCase {
  const char* encoding;
  // Counts bytes, not characters: a limit of 5 in GBK leaves room for two Chinese characters and
  // one byte over.
  int maxBytes;
  bool pasted;
  const wchar_t* inserted;
  const char* bytes;  // what the box holds after it
};

class EditLimits : public EditEncodingTest, public testing::WithParamInterface<LimitCase> {};

// In the first case each character takes two bytes: two make 4, a third would make 6, so it is
// left out whole and the fifth byte stays free. In GB18030 "a" and U+20000 need 1 + 4 = 5 bytes,
// which a limit of 5 admits and a limit of 4 does not.
TEST_P(EditLimits, HoldTheBoxToWholeCharactersInBytesOfTheEncoding) {
  const LimitCase& c = GetParam();
  Run([&c](EditDialog& dialog) {
    dialog.SetEditEncoding(kIdEdit, c.encoding, c.maxBytes, kIdRefusal);
    if (c.pasted) {
      dialog.Paste(c.inserted);
    } else {
      dialog.Type(c.inserted);
    }
    EXPECT_EQ(dialog.Bytes(), c.bytes);
  });
}

// 中 is D6 D0 in GBK, A4 A4 in Big5 and E4 B8 AD in UTF-8; U+20000 is 95 32 82 36 in GB18030.
INSTANTIATE_TEST_SUITE_P(
    Encodings, EditLimits,
    testing::Values(
        LimitCase{{"GbkTypingStopsAtTheLimit"},
                  "GBK",
                  5,
                  false,
                  L"\x4E2D\x6587\x5B57",
                  "\xD6\xD0\xCE\xC4"},
        LimitCase{{"GbkPasteIsCutToWholeCharacters"},
                  "GBK",
                  5,
                  true,
                  L"a\x4E2D\x6587\x5B57",
                  "a\xD6\xD0\xCE\xC4"},
        LimitCase{
            {"Big5PasteIsCutToWholeCharacters"}, "Big5", 3, true, L"\x4E2D\x6587", "\xA4\xA4"},
        LimitCase{{"Utf8CountsThreeBytesForAChineseCharacter"},
                  "UTF-8",
                  5,
                  true,
                  L"\x4E2D\x6587",
                  "\xE4\xB8\xAD"},
        LimitCase{{"Gb18030TakesACharacterBeyondSixteenBitsWhole"},
                  "GB18030",
                  5,
                  false,
                  L"a\xD840\xDC00",
                  "a\x95\x32\x82\x36"},
        LimitCase{{"Gb18030LeavesOutACharacterBeyondSixteenBitsThatDoesNotFit"},
                  "GB18030",
                  4,
                  true,
                  L"a\xD840\xDC00",
                  "a"},
        LimitCase{{"APasteStopsAtTheFirstLineBreak"}, "GBK", 20, true, L"ab\r\ncd", "ab"}),
    CaseName());

// Answers the message boxes that open while it lives with their close box, keeping their texts.
class MessageBoxCloser {
 public:
  // A hook procedure gets no pointer of the caller's, so the object is reached through s_current,
  // which is set before the hook can run. This allows one closer at a time. The hook covers the
  // current thread alone, so boxes of other threads are left as they are.
  MessageBoxCloser() {
    s_current = this;
    m_hook = SetWindowsHookExW(WH_CBT, Hook, nullptr, GetCurrentThreadId());
  }
  // The hook goes first, because Hook reads through s_current.
  ~MessageBoxCloser() {
    UnhookWindowsHookEx(m_hook);
    s_current = nullptr;
  }

  // One entry for each box, in the order they were first activated. An entry joins the captions of
  // the box's child windows, buttons included.
  std::vector<std::wstring> texts;

 private:
  // The code is tested first because wParam is a window handle for HCBT_ACTIVATE but not for each
  // other code. The insertion succeeds once per handle, so a box activated again is neither
  // recorded nor closed twice.
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    const auto box = reinterpret_cast<HWND>(wParam);
    // A box opened from within another's loop activates that one again when it goes.
    if (code == HCBT_ACTIVATE && IsMessageBox(box) && s_current->m_boxes.insert(box).second) {
      std::wstring text;
      EnumChildWindows(
          box,
          [](HWND child, LPARAM found) {
            wchar_t caption[256] = {};
            GetWindowTextW(child, caption, 256);
            *reinterpret_cast<std::wstring*>(found) += caption;
            // TRUE keeps the enumeration going to the next child.
            return TRUE;
          },
          reinterpret_cast<LPARAM>(&text));
      s_current->texts.push_back(text);
      // Posted rather than sent, since the box is still being activated; its own message loop
      // takes the message up afterwards.
      PostMessageW(box, WM_CLOSE, 0, 0);
    }
    // The result is passed on because a nonzero answer to HCBT_ACTIVATE would prevent the
    // activation.
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  // A box bears the application's name; the dialog it opens over has a caption of its own.
  static bool IsMessageBox(HWND window) {
    wchar_t caption[16] = {};
    GetWindowTextW(window, caption, 16);
    return std::wstring(caption) == L"Test";
  }

  static inline MessageBoxCloser* s_current = nullptr;
  HHOOK m_hook;
  std::set<HWND> m_boxes;
};

// Runs the thread's queue until it is empty and does not wait for more. A test needs it because
// the dialog's own loop has not begun while OnInitDialog runs.
void HandlePostedMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// The closer is made before the dialog and outlives it, so its texts can be read after Run. The
// paste is refused as a whole: its "b" has a Big5 code but does not enter the box either.
TEST_F(EditEncodingTest, ACharacterTheEncodingLacksIsRefusedWithTheMessage) {
  MessageBoxCloser closer;
  Run([](EditDialog& dialog) {
    dialog.SetEditEncoding(kIdEdit, "Big5", 20, kIdRefusal);
    dialog.Type(L"a\x7B80");  // 简, a simplified character, has no Big5 code
    dialog.Paste(L"b\x7B80");
    EXPECT_EQ(dialog.Bytes(), "a");
    HandlePostedMessages();
  });
  // An assertion, as the next check reads the first entry.
  ASSERT_EQ(closer.texts.size(), 2u);
  // Searched for rather than compared, since the recorded text also holds the button's caption.
  EXPECT_NE(closer.texts[0].find(L"Big5 has no code for \"\x7B80\" (U+7B80)."), std::wstring::npos)
      << closer.texts[0].size();
}

TEST_F(EditEncodingTest, ShiftInsertPastesWithinTheLimitsToo) {
  Run([](EditDialog& dialog) {
    dialog.SetEditEncoding(kIdEdit, "GBK", 5, kIdRefusal);
    dialog.Type(L"ab");
    SendMessageW(dialog.Edit(), EM_SETSEL, 1, 1);
    dialog.PutOnClipboard(L"\x4E2D\x6587");
    BYTE keys[256];
    GetKeyboardState(keys);
    // The high bit marks a key as held down. The state is set for this thread, where the box looks
    // for Shift when Insert arrives, and is put back below so that Shift does not stay down for
    // later input.
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(dialog.Edit(), WM_KEYDOWN, VK_INSERT, 0);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    // Of the two characters only the first fits between "a" and "b".
    EXPECT_EQ(dialog.Bytes(),
              "a\xD6\xD0"
              "b");
  });
}

TEST_F(EditEncodingTest, ComposedTextKeepsToTheLimitsToo) {
  Run([](EditDialog& dialog) {
    dialog.SetEditEncoding(kIdEdit, "GBK", 5, kIdRefusal);
    dialog.Type(L"ab");
    SendMessageW(dialog.Edit(), EM_SETSEL, 1, 1);
    SetFocus(dialog.Edit());
    const HIMC context = ImmGetContext(dialog.Edit());
    const wchar_t composed[] = L"\x4E2D\x6587";
    // The length is in bytes without the NUL: 6 - 2 = 4. The call takes a non-const pointer, hence
    // the cast.
    ImmSetCompositionStringW(context, SCS_SETSTR, const_cast<wchar_t*>(composed),
                             sizeof composed - sizeof(wchar_t), nullptr, 0);
    // Completing the composition turns it into the result text, as a user does by confirming it.
    // With "ab" in place 3 of the 5 bytes are free, so the first character fits and the second
    // does not.
    ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
    ImmReleaseContext(dialog.Edit(), context);
    HandlePostedMessages();
    EXPECT_EQ(dialog.Bytes(),
              "a\xD6\xD0"
              "b");
  });
}

TEST_F(EditEncodingTest, AnEntryThatIsNotEditedGivesBackItsVeryBytes) {
  Run([](EditDialog& dialog) {
    dialog.SetEditEncoding(kIdEdit, "GBK", 20, kIdRefusal);
    // A byte that begins no GBK character, and a lead byte cut off by the end.
    const std::string entry = "\xFFzz\xD6\xD0\x81";
    // The length is passed along because the entry is bytes, some of which form no character.
    dialog.SetDlgItemText(kIdEdit, entry.data(), static_cast<int>(entry.size()));
    EXPECT_TRUE(dialog.IsDlgItemTextAsGiven(kIdEdit));
    EXPECT_EQ(dialog.Bytes(), entry);
    // Edited around, the bytes that were no characters stay as they were.
    // Each of those bytes shows as a character of two UTF-16 units.
    SendMessageW(dialog.Edit(), EM_SETSEL, 4, 4);
    // The caret at 4 stands after two units for FF and one for each "z", so the new character's CE
    // C4 lands just before D6 D0.
    dialog.Type(L"\x6587");
    EXPECT_FALSE(dialog.IsDlgItemTextAsGiven(kIdEdit));
    EXPECT_EQ(dialog.Bytes(), "\xFFzz\xCE\xC4\xD6\xD0\x81");
    // A stand-in for such a byte cannot be typed or pasted in.
    const std::wstring standIn = platform::EditableWideFromEncoded(TextEncoding::kGb18030, "\xFF");
    dialog.Paste(standIn);
    EXPECT_EQ(dialog.Bytes(), "\xFFzz\xCE\xC4\xD6\xD0\x81");
  });
}

TEST_F(EditEncodingTest, ABoxForCodesHasNoInputMethod) {
  Run([](EditDialog& dialog) {
    const HWND window = dialog.Window()->Handle();
    const auto hasInputMethod = [](HWND edit) {
      const HIMC context = ImmGetContext(edit);
      ImmReleaseContext(edit, context);
      return context != nullptr;
    };
    // The ordinary box is the comparison: without it, a system lacking input methods would let the
    // next check pass for the wrong reason.
    EXPECT_TRUE(hasInputMethod(GetDlgItem(window, kIdEdit)));
    EXPECT_FALSE(hasInputMethod(GetDlgItem(window, kIdCodeEdit)));
  });
}

// The inputs mix whole characters with bytes that form none: in Big5, A4 A4 is 中, 80 begins no
// character and the last A4 lacks its second byte. Getting the same bytes back, with all of the
// text taken and nothing unrepresentable, shows that nothing was dropped or replaced.
TEST(EditableWideText, BytesThatAreNoCharactersSurviveTheRoundTrip) {
  // A character whose code is a stand-in's reads as stand-ins of its bytes.
  const std::string utf8StandIn = "\xF4\x8F\xBC\x80";  // U+10FF00
  for (const auto& [encoding, bytes] : std::vector<std::pair<TextEncoding, std::string>>{
           {TextEncoding::kGb18030, "\x81\x30\xD6\xD0\xFF"},
           {TextEncoding::kBig5, "\xA4\xA4\x80\xA4"},
           {TextEncoding::kUtf8, "\xE4\xB8\xAD\xE4\xB8" + utf8StandIn}}) {
    const std::wstring text = platform::EditableWideFromEncoded(encoding, bytes);
    const platform::EncodedText back =
        platform::EncodedFromEditableWide(encoding, text, bytes.size());
    EXPECT_EQ(back.bytes, bytes);
    EXPECT_EQ(back.wideTaken, text.size());
    EXPECT_FALSE(back.unrepresentable);
  }
}

}  // namespace
