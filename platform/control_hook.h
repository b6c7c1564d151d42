#pragma once

#include <cstdint>

#include "platform/cursor.h"
#include "platform/font.h"
#include "platform/paint_context.h"

namespace platform {

class ControlWindow;
class Dialog;
// The backend's own window behind a ControlWindow; only the backend knows what it is.
struct NativeWindow;

enum class ControlEventKind {
  kEraseBackground,  // `paint` is to fill the background; comes first in every paint
  kPaint,            // `paint` draws on the control, in the dialog's font
  kSetCursor,        // the pointer is over the control; comes before each kMouseMove
  kMouseMove,        // the pointer moved to `point`, with or without a button held
  kMouseLeave,       // the pointer left the control
  kLeftButtonDown,   // the left button went down at `point`
  kTimer,            // timer `timerId` of the control is due
  kDestroy,          // the dialog's window is going; the last event the procedure sees
};

struct ControlEvent {
  ControlEventKind kind;
  PaintContext* paint = nullptr;  // kEraseBackground and kPaint only
  Point point{};                  // in the control's pixels
  int timerId = 0;
};

// Sees a control's events before the control does, as a replaced window procedure would.
// Returns true when it has handled the event and the control's own handling is to be skipped.
// A procedure that took the place of another passes events on with CallWindowProc.
using WindowProc = bool (*)(ControlWindow window, const ControlEvent& event);

// A window of a dialog, the dialog itself or one of its controls, named the way a window
// handle names it: a small value to copy around. The null window names none. It is valid
// while the dialog's window stands.
class ControlWindow {
 public:
  ControlWindow() = default;
  explicit ControlWindow(NativeWindow* window) : m_window(window) {}

  bool IsNull() const { return m_window == nullptr; }
  // The window the control stands in.
  ControlWindow Parent() const;

  // Copies at most size - 1 bytes of the control's text and a NUL, never cutting a character
  // in half; returns the number of bytes copied.
  int GetText(char* buffer, int size) const;
  Rect ClientRect() const;
  // Where the window lies on the screen.
  Rect WindowRect() const;
  // The font the window shows its text in.
  Font GetFont() const;
  // The colour the window paints behind its static texts.
  Color StaticTextBackground() const;

  // Adds styles after the control is made; only kStyleNotify has an effect then.
  void AddStyle(uint32_t styles);
  // Has the control painted again, background and all.
  void Invalidate();
  void SetFocus();
  // The pointer's shape while it is over the control; for a procedure handling kSetCursor.
  void SetCursor(Cursor cursor);
  // Sends kTimer with `timerId` every `milliseconds` until KillTimer; setting a running timer
  // again restarts it with the new period.
  void SetTimer(int timerId, int milliseconds);
  void KillTimer(int timerId);

  // The procedure that sees the control's events, or null while it has none.
  WindowProc GetWindowProc() const;
  void SetWindowProc(WindowProc procedure);
  // A pointer the control keeps for its procedure; null until set.
  void* GetUserData() const;
  void SetUserData(void* data);
  // Hands `event` to the control's procedure at once, as if the control had received it.
  // Events sent this way have no handling of the control's own. Returns whether it was handled.
  bool SendEvent(const ControlEvent& event);

  NativeWindow* Native() const { return m_window; }

 private:
  NativeWindow* m_window = nullptr;
};

// The control with this id in the dialog's window; null when there is none.
ControlWindow GetDlgItem(const Dialog& dialog, int controlId);

// Hands the event on to `previous`, the procedure that another replaced; null stands for the
// control's own handling, which then runs once the procedures have returned.
inline bool CallWindowProc(WindowProc previous, ControlWindow window, const ControlEvent& event) {
  return previous != nullptr && previous(window, event);
}

}  // namespace platform
