#include "platform/win32/encoded_edit.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <utility>

#include "phrases/windows/wide_text.h"
#include "platform/message_box.h"
#include "platform/win32/encoded_wide_text.h"

namespace platform {

namespace {

constexpr size_t kUnlimited = SIZE_MAX;

// Asks the box to tell the refusal of the character in wParam once the key or paste that
// brought it has been handled, so that the message box does not open in the middle of it.
UINT RefusalMessage() {
  static const UINT message = RegisterWindowMessageW(L"TarnelEncodedEditRefusal");
  return message;
}

bool IsHighSurrogate(wchar_t unit) {
  return unit >= 0xD800 && unit < 0xDC00;
}

bool IsLowSurrogate(wchar_t unit) {
  return unit >= 0xDC00 && unit < 0xE000;
}

std::string Utf8Of(char32_t code) {
  std::wstring wide;
  if (code >= 0x10000) {
    wide.push_back(static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10)));
    wide.push_back(static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
  } else {
    wide.push_back(static_cast<wchar_t>(code));
  }
  return Utf8FromWide(wide);
}

// The text a single-line box takes from the clipboard: up to the first line break.
std::wstring ClipboardLine(HWND owner) {
  std::wstring text;
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) return text;
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = units;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  text.resize(std::min(text.find_first_of(L"\r\n"), text.size()));
  return text;
}

}  // namespace

EncodedEdit::EncodedEdit(HWND edit, TextEncoding encoding, int maxBytes, int refusalMessageId)
    : m_edit(edit),
      m_encoding(encoding),
      m_maxBytes(static_cast<size_t>(std::max(maxBytes, 0))),
      m_refusalMessageId(refusalMessageId) {
  SetWindowSubclass(m_edit, Procedure, 0, reinterpret_cast<DWORD_PTR>(this));
}

EncodedEdit::~EncodedEdit() {
  if (m_edit != nullptr) RemoveWindowSubclass(m_edit, Procedure, 0);
}

void EncodedEdit::SetBytes(const char* bytes, int length) {
  m_filledBytes.assign(bytes, static_cast<size_t>(std::max(length, 0)));
  m_filledText = EditableWideFromEncoded(m_encoding, m_filledBytes);
  m_filled = true;
  SetWindowTextW(m_edit, m_filledText.c_str());
}

std::string EncodedEdit::Bytes(int maxBytes) const {
  const size_t limit = static_cast<size_t>(std::max(maxBytes, 0));
  if (ShowsFilledText() && m_filledBytes.size() <= limit) return m_filledBytes;
  return EncodedFromEditableWide(m_encoding, Text(), limit).bytes;
}

bool EncodedEdit::ShowsFilledText() const {
  return m_filled && Text() == m_filledText;
}

std::wstring EncodedEdit::Text() const {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(m_edit)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(m_edit, text.data(), static_cast<int>(text.size()))));
  return text;
}

size_t EncodedEdit::BytesOf(const std::wstring& text) const {
  return EncodedFromEditableWide(m_encoding, text, kUnlimited).bytes.size();
}

bool EncodedEdit::IsReadOnly() const {
  return (GetWindowLongPtrW(m_edit, GWL_STYLE) & ES_READONLY) != 0;
}

void EncodedEdit::Insert(const std::wstring& insertion) {
  const std::wstring text = Text();
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(m_edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  start = std::min<DWORD>(start, static_cast<DWORD>(text.size()));
  end = std::clamp<DWORD>(end, start, static_cast<DWORD>(text.size()));
  const std::wstring before = text.substr(0, start);
  const std::wstring after = text.substr(end);
  const std::wstring result = before + insertion + after;
  std::wstring inserted = insertion;
  // The entry's own text stands, even where its bytes are not the encoding's.
  if (!(m_filled && result == m_filledText)) {
    // A stand-in means a byte of the entry the box was filled with: the box may lose it or
    // move it about, but typed or pasted text cannot make one.
    if (HasStandInsBeyondTheFilledText(result)) {
      MessageBeep(MB_OK);
      return;
    }
    const EncodedText whole = EncodedFromEditableWide(m_encoding, result, kUnlimited);
    if (whole.unrepresentable) {
      TellRefusal(*whole.unrepresentable);
      return;
    }
    // A text that does not grow is taken, so that an entry longer in this encoding than its
    // bytes were can still be edited down.
    if (whole.bytes.size() > m_maxBytes && whole.bytes.size() > BytesOf(text)) {
      // Too long: what stood before and after the selection stays, and the insertion is cut
      // back to the whole characters that fit.
      MessageBeep(MB_OK);
      const size_t kept = BytesOf(before) + BytesOf(after);
      if (kept >= m_maxBytes) return;
      inserted.resize(EncodedFromEditableWide(m_encoding, insertion, m_maxBytes - kept).wideTaken);
      if (inserted.empty()) return;
    }
  }
  SendMessageW(m_edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(inserted.c_str()));
}

void EncodedEdit::Type(wchar_t unit) {
  const wchar_t high = std::exchange(m_typedHighSurrogate, 0);
  if (IsHighSurrogate(unit)) {
    m_typedHighSurrogate = unit;
    return;
  }
  if (IsLowSurrogate(unit)) {
    // Half a character alone is no character at all.
    if (high != 0) Insert(std::wstring{high, unit});
    return;
  }
  Insert(std::wstring(1, unit));
}

void EncodedEdit::Paste() {
  const std::wstring line = ClipboardLine(m_edit);
  if (!line.empty()) Insert(line);
}

bool EncodedEdit::HasStandInsBeyondTheFilledText(const std::wstring& text) const {
  std::map<char32_t, int> left;
  const auto count = [&left](const std::wstring& counted, int step) {
    for (size_t index = 0, units = 0; index < counted.size(); index += units) {
      const char32_t code = CodeAt(counted, index, &units);
      if (IsStandIn(code)) left[code] += step;
    }
  };
  count(m_filledText, 1);
  count(text, -1);
  return std::any_of(left.begin(), left.end(), [](const auto& entry) { return entry.second < 0; });
}

void EncodedEdit::TellRefusal(char32_t character) const {
  PostMessageW(m_edit, RefusalMessage(), character, 0);
}

LRESULT CALLBACK EncodedEdit::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR data) {
  auto* edit = reinterpret_cast<EncodedEdit*>(data);
  switch (message) {
    case WM_CHAR:
    case WM_IME_CHAR:
      // Control characters are the box's keys: Backspace, and Ctrl with a letter.
      if (wParam < 0x20 || wParam == 0x7F || edit->IsReadOnly()) break;
      edit->Type(static_cast<wchar_t>(wParam));
      return 0;
    case WM_PASTE:
      if (edit->IsReadOnly()) break;
      edit->Paste();
      return 0;
    case WM_KEYDOWN:
      // Shift+Insert pastes without a WM_PASTE.
      if (wParam != VK_INSERT || GetKeyState(VK_SHIFT) >= 0 || GetKeyState(VK_CONTROL) < 0 ||
          edit->IsReadOnly()) {
        break;
      }
      edit->Paste();
      return 0;
    case WM_NCDESTROY:
      // The handle may name another window once this one is gone.
      RemoveWindowSubclass(window, Procedure, 0);
      edit->m_edit = nullptr;
      break;
    default:
      if (message == RefusalMessage()) {
        const auto character = static_cast<char32_t>(wParam);
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
        const std::string shown = Utf8Of(character);
        ShowMessageBox(edit->m_refusalMessageId, MessageBoxStyle::kOk,
                       {EncodingName(edit->m_encoding), shown.c_str(), code});
        return 0;
      }
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace platform
