#include "platform/win32/work_area.h"

#include <algorithm>

namespace platform {

RECT WorkAreaOf(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
  return monitor.rcWork;
}

POINT CentredWithin(SIZE size, const RECT& over, const RECT& area) {
  const LONG left = (over.left + over.right - size.cx) / 2;
  const LONG top = (over.top + over.bottom - size.cy) / 2;
  // Past the right or bottom edge first, so that a window larger than the area keeps its
  // caption and left edge on the screen.
  return POINT{std::max(area.left, std::min(left, area.right - size.cx)),
               std::max(area.top, std::min(top, area.bottom - size.cy))};
}

}  // namespace platform
