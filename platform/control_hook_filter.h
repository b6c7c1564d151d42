#pragma once

#include <QObject>
#include <memory>

#include "platform/control_hook.h"

namespace platform {

// Hands a control's Qt events to its hook first, and eats those the hook handles.
class ControlHookFilter final : public QObject {
 public:
  ControlHookFilter(QWidget* control, std::unique_ptr<ControlHook> hook, QObject* parent);

  // Tells the hook that the window goes, then detaches and releases it.
  void Release();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Deliver(ControlEventKind kind, PaintContext* paint = nullptr);

  QWidget* m_control;
  ControlWindow m_window;
  std::unique_ptr<ControlHook> m_hook;
};

}  // namespace platform
