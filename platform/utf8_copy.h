#pragma once

#include <string_view>

namespace platform {

// Copies as much of UTF-8 `text` as fits in size - 1 bytes into `buffer`, never cutting a
// character in half, and terminates it; returns the number of bytes copied. Nothing is
// written when `size` is not positive.
int CopyWholeCharacters(std::string_view text, char* buffer, int size);

}  // namespace platform
