#pragma once

#include <cstdint>

#include "platform/paint_context.h"

// What a virtual list tells or asks its dialog. Each record is handed to one handler of the
// dialog's message map and lives for that call only.
namespace platform {

// The list needs the text of one cell.
struct DisplayInfoRequest {
  static constexpr uint32_t kText = 1u << 0;  // the text is asked for

  int controlId;
  uint32_t mask;
  int32_t item;     // row
  int32_t subItem;  // column
  char* text;       // the caller's buffer
  int32_t textMax;  // its size in bytes, the terminating NUL included
  int32_t result;
};

// A row's state changed: its selection, or whether it is the row the keys work from. Rows
// losing the selection or the focus are reported before the row gaining it.
struct ItemChangedNotification {
  int controlId;
  int32_t item;  // the row, or -1 for a change that covers every row
  int32_t result;
};

// One row is to be painted, whole.
struct DrawItemInfo {
  static constexpr uint32_t kSelected = 1u << 0;

  int controlId;
  int32_t itemId;  // the row, or -1 when there is nothing to paint
  uint32_t itemState;
  PaintContext* paint;
  Rect rect;  // the whole row, across every column
};

// Asked once when the list is created: how high every row is.
struct MeasureItemInfo {
  int controlId;
  int32_t itemHeight;  // pixels at the template's font size, grown as the font grows
};

}  // namespace platform
