#pragma once

#include <QLabel>
#include <QRect>
#include <QTimer>

#include "platform/control_hook.h"
#include "platform/tooltip.h"

namespace platform {

// The Qt window behind a Tooltip. It shows a while after the pointer has come to its tool's
// area, stays until the pointer leaves or clicks or a few seconds pass, and shows again only
// after the pointer has left and come back.
class Tooltip final : public QLabel {
 public:
  // The pointer has to rest this long before the tip shows, and the tip goes after the other.
  static constexpr int kInitialDelay = 500;  // milliseconds
  static constexpr int kAutoPopDelay = 5000;

  explicit Tooltip(QWidget* owner);

  void SetTool(const ToolInfo& tool);
  void SetMaxTipWidth(int pixels);
  void Relay(const ControlEvent& event);

 private:
  void Pop();
  // Hides the tip; `rearm` lets the pointer's next rest show it again.
  void Withdraw(bool rearm);

  QRect m_area;
  int m_maxWidth = -1;  // no limit
  bool m_armed = true;
  QTimer m_initial;
  QTimer m_autoPop;
};

}  // namespace platform
