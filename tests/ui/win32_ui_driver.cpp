// The test driver on the Win32 backend: the dialog's controls found by GetDlgItem and driven
// with the messages a user's keys and clicks make, through a loop that treats each message as
// the dialog manager's loop of a modal dialog does; message boxes found among the thread's
// windows and answered by their buttons.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <utility>

#include "phrases/windows/wide_text.h"
#include "platform/dialog.h"
#include "platform/win32/dialog_window.h"
#include "platform/win32/windows_api.h"
#include "tests/ui/ui_driver.h"

namespace ui_driver {

namespace {

// How long a wait for the program lasts before it is taken as failed.
constexpr auto kPatience = std::chrono::seconds(10);

HWND Handle(void* window) {
  return static_cast<HWND>(window);
}

UINT VirtualKey(Key key) {
  switch (key) {
    case Key::kReturn:
      return VK_RETURN;
    case Key::kEscape:
      return VK_ESCAPE;
    case Key::kDelete:
      return VK_DELETE;
    case Key::kBackspace:
      return VK_BACK;
    case Key::kUp:
      return VK_UP;
    case Key::kDown:
      return VK_DOWN;
    case Key::kEnd:
      return VK_END;
    case Key::kF3:
      return VK_F3;
    case Key::kF:
      return 'F';
    case Key::kS:
      return 'S';
    case Key::kV:
      return 'V';
    case Key::kY:
      return 'Y';
    case Key::kZ:
      return 'Z';
  }
  return 0;
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Whether the window is of the class; class names are compared without case.
bool HasClass(HWND window, const wchar_t* className) {
  wchar_t name[64];
  return GetClassNameW(window, name, 64) > 0 && lstrcmpiW(name, className) == 0;
}

// Handles every message waiting for the thread as the loop of the modal dialog `loopDialog`
// does: the dialog manager's keys (and the hooks it calls) first, then the window's own.
void HandleWaitingMessages(HWND loopDialog) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (loopDialog != nullptr && IsDialogMessageW(loopDialog, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// The modal dialog whose loop a window's messages pass through: the window that owns it, or
// the window itself.
HWND LoopDialogOf(HWND window) {
  return GetAncestor(window, GA_ROOTOWNER);
}

// Holds the modifier keys down in the thread's keyboard state while it lives, as the keyboard
// would while a key is pressed with them.
class HeldModifiers {
 public:
  explicit HeldModifiers(unsigned modifiers) {
    GetKeyboardState(m_saved);
    BYTE state[256];
    GetKeyboardState(state);
    const auto hold = [&state](bool down, std::initializer_list<int> keys) {
      for (const int key : keys) state[key] = down ? 0x80 : 0;
    };
    hold((modifiers & kCtrl) != 0, {VK_CONTROL, VK_LCONTROL});
    hold((modifiers & kShift) != 0, {VK_SHIFT, VK_LSHIFT});
    hold(false, {VK_MENU, VK_LMENU});
    SetKeyboardState(state);
  }
  ~HeldModifiers() { SetKeyboardState(m_saved); }
  HeldModifiers(const HeldModifiers&) = delete;
  HeldModifiers& operator=(const HeldModifiers&) = delete;

 private:
  BYTE m_saved[256];
};

LPARAM KeyData(UINT virtualKey, bool up) {
  const UINT scanCode = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  LPARAM data = 1 | (static_cast<LPARAM>(scanCode) << 16);
  if (up) data |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
  return data;
}

// Presses and releases the key on the window with the focus, through the loop.
void PressKey(HWND loopDialog, UINT virtualKey, unsigned modifiers) {
  const HeldModifiers held(modifiers);
  const HWND focus = GetFocus();
  PostMessageW(focus, WM_KEYDOWN, virtualKey, KeyData(virtualKey, false));
  HandleWaitingMessages(loopDialog);
  PostMessageW(GetFocus() != nullptr ? GetFocus() : focus, WM_KEYUP, virtualKey,
               KeyData(virtualKey, true));
  HandleWaitingMessages(loopDialog);
}

// Handles the thread's messages until `done` holds; false when it does not in time.
bool WaitFor(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    HandleWaitingMessages(nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

HWND ListHeader(HWND list) {
  return reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
}

RECT RowRect(HWND list, int row) {
  RECT rect{};
  rect.left = LVIR_BOUNDS;
  SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
  return rect;
}

platform::Rect FromRECT(const RECT& rect) {
  return platform::Rect{rect.left, rect.top, rect.right, rect.bottom};
}

}  // namespace

WindowDriver::WindowDriver(const platform::Dialog& dialog) : m_window(dialog.Window()->Handle()) {}

std::optional<WindowDriver> WindowDriver::Shown(int controlId) {
  struct Search {
    int controlId;
    HWND found = nullptr;
  } search{controlId};
  const auto consider = [](HWND window, LPARAM searchAddress) -> BOOL {
    auto& search = *reinterpret_cast<Search*>(searchAddress);
    if (!IsWindowVisible(window) || GetDlgItem(window, search.controlId) == nullptr) return TRUE;
    search.found = window;
    return FALSE;
  };
  HandleWaitingMessages(nullptr);
  EnumThreadWindows(GetCurrentThreadId(), consider, reinterpret_cast<LPARAM>(&search));
  if (search.found == nullptr) return std::nullopt;
  return WindowDriver(search.found);
}

bool WindowDriver::WaitUntilActive() const {
  return WaitFor([this] { return GetActiveWindow() == Handle(m_window); });
}

bool WindowDriver::IsShown() const {
  return IsWindowVisible(Handle(m_window)) != FALSE;
}

std::string WindowDriver::Title() const {
  return Utf8FromWide(TextOf(Handle(m_window)));
}

void WindowDriver::Close() {
  // As the close box does: the system command that ends in WM_CLOSE.
  SendMessageW(Handle(m_window), WM_SYSCOMMAND, SC_CLOSE, 0);
  HandleWaitingMessages(LoopDialogOf(Handle(m_window)));
}

platform::Rect WindowDriver::Frame() const {
  RECT frame{};
  GetWindowRect(Handle(m_window), &frame);
  return FromRECT(frame);
}

platform::Rect WindowDriver::WorkArea() const {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(Handle(m_window), MONITOR_DEFAULTTONEAREST), &monitor);
  return FromRECT(monitor.rcWork);
}

void WindowDriver::MoveFrameTo(platform::Point topLeft) {
  SetWindowPos(Handle(m_window), nullptr, topLeft.x, topLeft.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  HandleWaitingMessages(LoopDialogOf(Handle(m_window)));
}

void WindowDriver::Focus(int controlId) {
  SetFocus(GetDlgItem(Handle(m_window), controlId));
  HandleWaitingMessages(LoopDialogOf(Handle(m_window)));
}

bool WindowDriver::HasFocus(int controlId) const {
  return GetFocus() == GetDlgItem(Handle(m_window), controlId);
}

void WindowDriver::Type(int controlId, std::string_view text) {
  SelectAll(controlId);
  if (text.empty()) PressKey(LoopDialogOf(Handle(m_window)), VK_DELETE, kNoModifier);
  TypeAtCursor(controlId, text);
}

void WindowDriver::TypeAtCursor(int controlId, std::string_view text) {
  const HWND edit = GetDlgItem(Handle(m_window), controlId);
  if (GetFocus() != edit) Focus(controlId);
  const HWND loopDialog = LoopDialogOf(Handle(m_window));
  for (const wchar_t unit : WideFromUtf8(text)) {
    const SHORT keyAndShift = unit < 0x80 ? VkKeyScanW(unit) : SHORT{-1};
    if (keyAndShift != -1) {
      PressKey(loopDialog, LOBYTE(keyAndShift),
               (HIBYTE(keyAndShift) & 1) != 0 ? unsigned{kShift} : unsigned{kNoModifier});
    } else {
      // A character no key of the keyboard has, as an input method hands it over: a
      // character outside the first plane as its two halves.
      PostMessageW(edit, WM_CHAR, unit, 1);
      HandleWaitingMessages(loopDialog);
    }
  }
}

void WindowDriver::Paste(int controlId, std::string_view text) {
  const std::wstring wide = WideFromUtf8(text);
  const size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  std::memcpy(GlobalLock(memory), wide.c_str(), bytes);
  GlobalUnlock(memory);
  if (OpenClipboard(Handle(m_window))) {
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, memory);  // the clipboard owns it from here
    CloseClipboard();
  } else {
    GlobalFree(memory);
  }
  Press(controlId, Key::kV, kCtrl);
}

void WindowDriver::SetText(int controlId, std::string_view text) {
  SetWindowTextW(GetDlgItem(Handle(m_window), controlId), WideFromUtf8(text).c_str());
  HandleWaitingMessages(LoopDialogOf(Handle(m_window)));
}

void WindowDriver::SelectAll(int controlId) {
  Focus(controlId);
  SendMessageW(GetDlgItem(Handle(m_window), controlId), EM_SETSEL, 0, -1);
}

void WindowDriver::SetCursor(int controlId, int position) {
  SendMessageW(GetDlgItem(Handle(m_window), controlId), EM_SETSEL, static_cast<WPARAM>(position),
               position);
}

void WindowDriver::CursorToEnd(int controlId) {
  const HWND edit = GetDlgItem(Handle(m_window), controlId);
  const int end = GetWindowTextLengthW(edit);
  SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(end), end);
}

void WindowDriver::Press(int controlId, Key key, unsigned modifiers) {
  const HWND control = GetDlgItem(Handle(m_window), controlId);
  if (GetFocus() != control) Focus(controlId);
  PressKey(LoopDialogOf(Handle(m_window)), VirtualKey(key), modifiers);
}

void WindowDriver::Click(int controlId) {
  // BM_CLICK presses and releases the mouse button on the button, which takes the focus and
  // tells the dialog it was clicked, as a click does.
  SendMessageW(GetDlgItem(Handle(m_window), controlId), BM_CLICK, 0, 0);
  HandleWaitingMessages(LoopDialogOf(Handle(m_window)));
}

std::string WindowDriver::Text(int controlId) const {
  return Utf8FromWide(TextOf(GetDlgItem(Handle(m_window), controlId)));
}

std::string WindowDriver::SelectedText(int controlId) const {
  const HWND edit = GetDlgItem(Handle(m_window), controlId);
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return Utf8FromWide(TextOf(edit).substr(start, end - start));
}

bool WindowDriver::IsChecked(int controlId) const {
  return SendMessageW(GetDlgItem(Handle(m_window), controlId), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

int WindowDriver::RowCount(int listId) const {
  return static_cast<int>(SendDlgItemMessageW(Handle(m_window), listId, LVM_GETITEMCOUNT, 0, 0));
}

int WindowDriver::SelectedRow(int listId) const {
  return static_cast<int>(SendDlgItemMessageW(Handle(m_window), listId, LVM_GETNEXTITEM,
                                              static_cast<WPARAM>(-1), LVNI_SELECTED));
}

int WindowDriver::SelectionMark(int listId) const {
  return static_cast<int>(
      SendDlgItemMessageW(Handle(m_window), listId, LVM_GETSELECTIONMARK, 0, 0));
}

std::string WindowDriver::Cell(int listId, int row, int column) const {
  // A phrase has at most 1000 bytes, and so at most 1000 UTF-16 units.
  wchar_t text[1001] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 1001;
  SendDlgItemMessageW(Handle(m_window), listId, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                      reinterpret_cast<LPARAM>(&item));
  return Utf8FromWide(text);
}

void WindowDriver::ClickRow(int listId, int row) {
  const HWND list = GetDlgItem(Handle(m_window), listId);
  const int count = RowCount(listId);
  RECT rect = RowRect(list, row < count ? row : count - 1);
  if (count == 0) {
    RECT header{};
    GetWindowRect(ListHeader(list), &header);
    rect = RECT{0, header.bottom - header.top, 10, header.bottom - header.top + 1};
  }
  if (row >= count) OffsetRect(&rect, 0, (rect.bottom - rect.top) * (row - count + 1));
  const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  // The release waits in the queue, for the list to find if it follows the button itself.
  PostMessageW(list, WM_LBUTTONUP, 0, point);
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
  HandleWaitingMessages(LoopDialogOf(Handle(m_window)));
}

void WindowDriver::ScrollIntoView(int listId, int row) {
  SendDlgItemMessageW(Handle(m_window), listId, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

bool WindowDriver::RowWhollyInView(int listId, int row) const {
  const HWND list = GetDlgItem(Handle(m_window), listId);
  RECT client{};
  GetClientRect(list, &client);
  RECT header{};
  GetWindowRect(ListHeader(list), &header);
  const RECT rect = RowRect(list, row);
  return rect.top >= header.bottom - header.top && rect.bottom <= client.bottom;
}

platform::Rect WindowDriver::RowOnScreen(int listId, int row) const {
  const HWND list = GetDlgItem(Handle(m_window), listId);
  RECT visible{};
  GetClientRect(list, &visible);
  RECT header{};
  GetWindowRect(ListHeader(list), &header);
  visible.top += header.bottom - header.top;
  const RECT rect = RowRect(list, row);
  RECT shown{};
  if (!IntersectRect(&shown, &rect, &visible)) return platform::Rect{};
  MapWindowPoints(list, HWND_DESKTOP, reinterpret_cast<POINT*>(&shown), 2);
  return FromRECT(shown);
}

int WindowDriver::RowsInView(int listId) const {
  return static_cast<int>(SendDlgItemMessageW(Handle(m_window), listId, LVM_GETCOUNTPERPAGE, 0, 0));
}

// The boxes are looked for by a thread timer, which runs in every message loop of the thread,
// the boxes' own included.
struct MessageBoxAnswerer::Watcher {
  struct BoxAnswer {
    std::wstring buttonName;
    UINT key = 0;  // when set, pressed instead of clicking a button
  };

  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (current != nullptr && !current->answering) current->AnswerOpenBox();
  }

  // A box of the thread's that waits for its answer: a shown dialog of nothing but texts, a
  // sign and buttons, not disabled by a box above it.
  static HWND OpenBox() {
    HWND found = nullptr;
    const auto consider = [](HWND window, LPARAM foundAddress) -> BOOL {
      if (!IsWindowVisible(window) || !IsWindowEnabled(window) || !HasClass(window, L"#32770") ||
          !HoldsOnlyTextAndButtons(window)) {
        return TRUE;
      }
      *reinterpret_cast<HWND*>(foundAddress) = window;
      return FALSE;
    };
    EnumThreadWindows(GetCurrentThreadId(), consider, reinterpret_cast<LPARAM>(&found));
    return found;
  }

  static bool HoldsOnlyTextAndButtons(HWND dialog) {
    bool only = true;
    const auto consider = [](HWND control, LPARAM onlyAddress) -> BOOL {
      if (HasClass(control, L"Static") || HasClass(control, L"Button")) return TRUE;
      *reinterpret_cast<bool*>(onlyAddress) = false;
      return FALSE;
    };
    EnumChildWindows(dialog, consider, reinterpret_cast<LPARAM>(&only));
    return only;
  }

  // The box's message: the longest text of its static controls, the others being its sign
  // and, in the system's box, nothing else.
  static std::wstring TextOfBox(HWND box) {
    std::wstring text;
    const auto consider = [](HWND control, LPARAM textAddress) -> BOOL {
      auto& text = *reinterpret_cast<std::wstring*>(textAddress);
      if (!HasClass(control, L"Static")) return TRUE;
      std::wstring candidate = TextOf(control);
      if (candidate.size() > text.size()) text = std::move(candidate);
      return TRUE;
    };
    EnumChildWindows(box, consider, reinterpret_cast<LPARAM>(&text));
    return text;
  }

  static HWND ButtonNamed(HWND box, const std::wstring& name) {
    struct Search {
      const std::wstring& name;
      HWND found = nullptr;
    } search{name};
    const auto consider = [](HWND control, LPARAM searchAddress) -> BOOL {
      auto& search = *reinterpret_cast<Search*>(searchAddress);
      if (!HasClass(control, L"Button")) return TRUE;
      std::wstring caption = TextOf(control);
      std::erase(caption, L'&');  // the mark of the mnemonic
      if (caption != search.name) return TRUE;
      search.found = control;
      return FALSE;
    };
    EnumChildWindows(box, consider, reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  void AnswerOpenBox() {
    const HWND box = OpenBox();
    if (box == nullptr) return;
    answering = true;
    messages.push_back(Utf8FromWide(TextOfBox(box)));
    const HWND owner = GetWindow(box, GW_OWNER);
    owners.push_back(owner != nullptr ? Utf8FromWide(TextOf(owner)) : std::string());
    if (whileAsking) std::exchange(whileAsking, {})();
    BoxAnswer answer{L"OK", 0};
    if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    }
    if (answer.key != 0) {
      const HeldModifiers none(kNoModifier);
      const HWND focus = GetFocus() != nullptr ? GetFocus() : box;
      PostMessageW(focus, WM_KEYDOWN, answer.key, KeyData(answer.key, false));
      PostMessageW(focus, WM_KEYUP, answer.key, KeyData(answer.key, true));
    } else if (const HWND button = ButtonNamed(box, answer.buttonName)) {
      PostMessageW(button, BM_CLICK, 0, 0);
    } else {
      ADD_FAILURE() << "the box has no button " << Utf8FromWide(answer.buttonName);
      PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    }
    // The box's own loop handles the answer, ahead of the next timer.
    answering = false;
  }

  static inline Watcher* current = nullptr;
  UINT_PTR timer = 0;
  bool answering = false;
  std::deque<BoxAnswer> answers;
  std::function<void()> whileAsking;
  std::vector<std::string> messages;
  std::vector<std::string> owners;
};

MessageBoxAnswerer::MessageBoxAnswerer() : m_watcher(std::make_unique<Watcher>()) {
  Watcher::current = m_watcher.get();
  m_watcher->timer = SetTimer(nullptr, 0, 5, &Watcher::OnTimer);
}

MessageBoxAnswerer::~MessageBoxAnswerer() {
  KillTimer(nullptr, m_watcher->timer);
  Watcher::current = nullptr;
}

void MessageBoxAnswerer::Answer(const char* buttonName) {
  m_watcher->answers.push_back({WideFromUtf8(buttonName), 0});
}

void MessageBoxAnswerer::AnswerByKey(Key key) {
  m_watcher->answers.push_back({L"", VirtualKey(key)});
}

void MessageBoxAnswerer::WhileAsking(std::function<void()> action) {
  m_watcher->whileAsking = std::move(action);
}

std::vector<std::string> MessageBoxAnswerer::Messages() const {
  return m_watcher->messages;
}

bool MessageBoxAnswerer::WaitForMessages(size_t count) {
  return WaitFor([this, count] { return m_watcher->messages.size() >= count; });
}

std::vector<std::string> MessageBoxAnswerer::Owners() const {
  return m_watcher->owners;
}

void MessageBoxAnswerer::Forget() {
  m_watcher->messages.clear();
  m_watcher->owners.clear();
}

}  // namespace ui_driver
