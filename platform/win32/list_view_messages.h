#pragma once

#include <cstdint>

#include "platform/win32/windows_api.h"

// What a report list view tells of itself, as plain answers instead of message results.
namespace platform {

int32_t ItemCount(HWND list);
int ColumnCount(HWND list);
int ColumnWidth(HWND list, int column);

}  // namespace platform
