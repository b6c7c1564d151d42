#pragma once

#include <QWidget>

#include "platform/control_hook.h"

namespace platform {

// In this backend a ControlWindow names a widget: the native window is the widget itself.
inline ControlWindow ControlWindowOf(QWidget* widget) {
  return ControlWindow(reinterpret_cast<NativeWindow*>(widget));
}

inline QWidget* WidgetOf(ControlWindow window) {
  return reinterpret_cast<QWidget*>(window.Native());
}

}  // namespace platform
