#pragma once

#include <QObject>
#include <QTimer>
#include <map>

#include "platform/control_hook.h"

namespace platform {

// What a control keeps for its window procedure: the procedure, its user data and its
// timers. Made on first use as a child of the control, it hands the control's Qt events to
// the procedure first and eats those the procedure handles.
class ControlHookFilter final : public QObject {
 public:
  // The control's record, or null when it has none yet.
  static ControlHookFilter* Find(const QWidget* control);
  static ControlHookFilter& For(QWidget* control);
  // Destroys the record of every control within `window`.
  static void DestroyAll(const QWidget* window);

  WindowProc Procedure() const { return m_procedure; }
  void SetProcedure(WindowProc procedure) { m_procedure = procedure; }
  void* UserData() const { return m_userData; }
  void SetUserData(void* data) { m_userData = data; }

  void SetTimer(int timerId, int milliseconds);
  void KillTimer(int timerId);

  bool Deliver(const ControlEvent& event);
  // Tells the procedure that the window goes, then lets go of it and stops every timer.
  void Destroy();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit ControlHookFilter(QWidget* control);

  bool DeliverPaint();

  QWidget* m_control;
  WindowProc m_procedure = nullptr;
  void* m_userData = nullptr;
  std::map<int, QTimer*> m_timers;  // children of this record
};

}  // namespace platform
