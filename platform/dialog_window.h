#pragma once

#include <QDialog>
#include <map>
#include <memory>
#include <vector>

#include "platform/control_hook.h"

#include "platform/message_map.h"
#include "platform/resources.h"

namespace platform {

class ControlHookFilter;
class Dialog;
class VirtualListView;

// The Qt window of a Dialog: builds the controls of the template at their dialog-unit
// places in tab order and turns their signals into the dialog's events.
class DialogWindow final : public QDialog {
 public:
  DialogWindow(Dialog& dialog, const DialogTemplate& dialogTemplate, QWidget* parent);
  ~DialogWindow() override;

  // The control with this id, or null.
  QWidget* Control(int controlId) const;
  VirtualListView* List(int controlId) const;
  QWidget* FirstTabStop() const { return m_firstTabStop; }
  int ControlId(const QWidget* widget) const;

  // False when there is no control with this id.
  bool InstallHook(int controlId, std::unique_ptr<ControlHook> hook);
  void MeasureLists();
  void Dispatch(Event event, int controlId, void* arguments);

  // Escape and the close box.
  void reject() override;

 private:
  QWidget* CreateControl(const ControlTemplate& control);

  Dialog& m_dialog;
  std::map<int, QWidget*> m_controls;
  QWidget* m_firstTabStop = nullptr;
  std::vector<ControlHookFilter*> m_hooks;  // children of the window
};

}  // namespace platform
