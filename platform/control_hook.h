#pragma once

#include "platform/paint_context.h"

class QWidget;

namespace platform {

// A control of a dialog seen as a window, for a hook that takes over its behaviour.
class ControlWindow {
 public:
  explicit ControlWindow(QWidget* widget) : m_widget(widget) {}

  // Copies at most size - 1 bytes of the control's text and a NUL, never cutting a character
  // in half; returns the number of bytes copied.
  int GetText(char* buffer, int size) const;
  Rect ClientRect() const;
  // Has the control painted again, background and all.
  void Invalidate();
  void SetFocus();

 private:
  QWidget* m_widget;
};

enum class ControlEventKind {
  kPaint,           // `paint` draws on the control, in the dialog's font
  kMouseMove,       // the pointer moved over the control, with or without a button held
  kMouseLeave,      // the pointer left the control
  kLeftButtonDown,  // the left button went down over the control
  kDestroy,         // the dialog's window is going; the last event the hook sees
};

struct ControlEvent {
  ControlEventKind kind;
  PaintContext* paint;  // kPaint only; null otherwise
};

// Takes over events of one control, as replacing its window procedure would: the hook sees
// each event before the control and says whether the control's own handling still runs.
// Installed with Dialog::InstallHook, which keeps it until the dialog's window goes.
class ControlHook {
 public:
  virtual ~ControlHook() = default;
  // Returns true when the event is handled and the control's own handling is to be skipped.
  // kDestroy is delivered whatever the result.
  virtual bool OnControlEvent(ControlWindow& control, const ControlEvent& event) = 0;
};

}  // namespace platform
