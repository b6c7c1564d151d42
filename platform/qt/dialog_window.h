#pragma once

#include <QDialog>
#include <map>
#include <memory>
#include <optional>

#include "platform/message_map.h"
#include "platform/resources.h"

namespace platform {

class Dialog;
class StretchLayout;
class VirtualListView;
class WindowSlot;

// The Qt window of a Dialog: builds the controls of the template at their dialog-unit
// places in tab order and turns their signals into the dialog's events. With a layout it can
// be resized and maximised, and it opens within the screen's free area; a main window, one
// without a parent, opens a step away from the program's other main windows.
class DialogWindow final : public QDialog {
 public:
  // `layout` is null for a dialog of fixed size.
  DialogWindow(Dialog& dialog, const DialogTemplate& dialogTemplate, const DialogLayout* layout,
               QWidget* parent);
  ~DialogWindow() override;

  // The control with this id, or null.
  QWidget* Control(int controlId) const;
  VirtualListView* List(int controlId) const;
  QWidget* FirstTabStop() const { return m_firstTabStop; }
  int ControlId(const QWidget* widget) const;

  void MeasureLists();
  // A size in pixels that the dialog's code gives a control, such as a list's row height,
  // grown as the dialog's font has grown with the desktop's.
  int ScaledPixels(int pixels) const;
  void Dispatch(Event event, int controlId, void* arguments);

  // Escape and the close box.
  void reject() override;

 protected:
  // Reached by the keys the focused control leaves alone: the dialog's accelerators first.
  void keyPressEvent(QKeyEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* CreateControl(const ControlTemplate& control);
  // Brings the size, and for a main window the place, within the screen's free area.
  void FitToScreen();
  // A window manager may tell the size of its frame only after the window shows, moving the
  // window into the frame: fits the window once more when its frame has grown since.
  void FitToLateFrame();
  QSize FrameSize() const;

  Dialog& m_dialog;
  double m_fontScale;  // DesktopFontScale when the window was made
  std::map<int, QWidget*> m_controls;
  QWidget* m_firstTabStop = nullptr;
  QSize m_templateSize;
  std::unique_ptr<StretchLayout> m_layout;  // null for a dialog of fixed size
  std::unique_ptr<WindowSlot> m_slot;       // a main window's place in the cascade
  std::optional<QSize> m_fittedFrame;       // the frame's size at the last fit; none before it
  bool m_fittedToLateFrame = false;
};

}  // namespace platform
