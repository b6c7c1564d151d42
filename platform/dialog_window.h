#pragma once

#include <QDialog>
#include <map>

#include "platform/message_map.h"
#include "platform/resources.h"

namespace platform {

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

  void MeasureLists();
  void Dispatch(Event event, int controlId, void* arguments);

  // Escape and the close box.
  void reject() override;

 protected:
  // Reached by the keys the focused control leaves alone: the dialog's accelerators first.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* CreateControl(const ControlTemplate& control);

  Dialog& m_dialog;
  std::map<int, QWidget*> m_controls;
  QWidget* m_firstTabStop = nullptr;
};

}  // namespace platform
