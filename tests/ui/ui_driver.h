#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"

namespace platform {
class Dialog;
}

// What the behaviour tests of the dialogs do to the program and read from it, as a user at
// the keyboard and mouse would, without knowing which backend of platform/ is built. Each
// backend has its own implementation beside its tests; texts are UTF-8 throughout, cursor
// positions count UTF-16 units as both toolkits do.
namespace ui_driver {

// The keys the tests press; each implementation maps them to its toolkit's.
enum class Key { kReturn, kEscape, kDelete, kBackspace, kUp, kDown, kEnd, kF3, kF, kS, kV, kY, kZ };

enum Modifiers : unsigned { kNoModifier = 0, kCtrl = 1, kShift = 2 };

// Where the systems' own controls behave differently, which the tests must allow for.
#ifdef _WIN32
// Windows' single-line edit box takes a pasted text only up to its first line break.
inline constexpr bool kPasteStopsAtALineBreak = true;
// Windows' list view makes a clicked row its selection mark.
inline constexpr bool kClickSetsTheSelectionMark = true;
#else
inline constexpr bool kPasteStopsAtALineBreak = false;
inline constexpr bool kClickSetsTheSelectionMark = false;
#endif

// One window of the program and its controls, found by their template ids. A call that acts
// returns once the program has handled what it caused, message boxes it opened included.
class WindowDriver {
 public:
  // The window of a dialog that stands.
  explicit WindowDriver(const platform::Dialog& dialog);
  // The shown window of the program that has a control `controlId`, once it is on the screen.
  static std::optional<WindowDriver> Shown(int controlId);

  // Waits until the window is the active one; false when it does not become so.
  bool WaitUntilActive() const;
  bool IsShown() const;
  std::string Title() const;
  // Closes the window by its close box.
  void Close();
  // Where the window's frame lies on the screen, and the part of its screen that windows may
  // take.
  platform::Rect Frame() const;
  platform::Rect WorkArea() const;
  // Puts the frame's outer corner at `topLeft`, as the user dragging the window does.
  void MoveFrameTo(platform::Point topLeft);

  // Gives the control the keyboard focus, as a click into it does, the cursor left where it is.
  void Focus(int controlId);
  bool HasFocus(int controlId) const;
  // Replaces the box's text the way a user does: selects all, then types `text` key by key,
  // or presses Delete when it is empty. A character outside ASCII comes as an input method
  // sends it.
  void Type(int controlId, std::string_view text);
  // Types `text` at the box's cursor.
  void TypeAtCursor(int controlId, std::string_view text);
  // Puts `text` on the clipboard and presses Ctrl+V in the box.
  void Paste(int controlId, std::string_view text);
  // Sets the box's text as the program does, without typing.
  void SetText(int controlId, std::string_view text);
  void SelectAll(int controlId);
  void SetCursor(int controlId, int position);
  void CursorToEnd(int controlId);
  // Presses the key with the focus on the control.
  void Press(int controlId, Key key, unsigned modifiers = kNoModifier);
  // Clicks the button or check box.
  void Click(int controlId);
  std::string Text(int controlId) const;
  std::string SelectedText(int controlId) const;
  bool IsChecked(int controlId) const;

  // The report list `listId`: a cell's text is what the dialog answers the list's request
  // for it, as the list shows it.
  int RowCount(int listId) const;
  int SelectedRow(int listId) const;  // -1 when none
  int SelectionMark(int listId) const;
  std::string Cell(int listId, int row, int column) const;
  // Clicks the middle of the row; a row past the last is the empty space below the rows.
  void ClickRow(int listId, int row);
  void ScrollIntoView(int listId, int row);
  // Whether the row lies wholly in the list's visible area.
  bool RowWhollyInView(int listId, int row) const;
  // The part of the row that the list's visible area shows, on the screen; empty when none.
  platform::Rect RowOnScreen(int listId, int row) const;
  // How many whole rows the list's visible area holds.
  int RowsInView(int listId) const;

 private:
  explicit WindowDriver(void* window) : m_window(window) {}

  void* m_window;  // the backend's window: its DialogWindow widget, or its HWND
};

// While it lives, answers every message box that opens by choosing the next button queued
// with Answer ("OK" when none is queued) and keeps each box's text, so that no box is ever
// left open.
class MessageBoxAnswerer {
 public:
  MessageBoxAnswerer();
  ~MessageBoxAnswerer();
  MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
  MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

  // The name of a button is its caption, without a mnemonic's mark.
  void Answer(const char* buttonName);
  // Answers the next box by pressing `key` in it, as Enter or Escape.
  void AnswerByKey(Key key);
  // Runs `action` once the next box shows, before it is answered, as another program acting
  // while the user reads the question would.
  void WhileAsking(std::function<void()> action);
  // The texts of the boxes answered, in order, since the last Forget.
  std::vector<std::string> Messages() const;
  // Waits until `count` boxes were answered, for a box the program opens once the event that
  // caused it is handled; false when they do not come.
  bool WaitForMessages(size_t count);
  // The titles of the windows the boxes belonged to, in the same order.
  std::vector<std::string> Owners() const;
  void Forget();

 private:
  struct Watcher;
  std::unique_ptr<Watcher> m_watcher;
};

}  // namespace ui_driver
