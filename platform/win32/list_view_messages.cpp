/*
 * Asks a list view for its counts and widths by message; the columns are counted by its header
 * control, which has the message for it.
 */
#include "platform/win32/list_view_messages.h"

namespace platform {

int32_t ItemCount(HWND list) {
  return static_cast<int32_t>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

int ColumnCount(HWND list) {
  const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  return static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
}

int ColumnWidth(HWND list, int column) {
  return static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
}

}  // namespace platform
