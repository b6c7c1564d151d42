#include "platform/utf8_copy.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {
bool IsContinuationByte(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}
}  // namespace

int CopyWholeCharacters(std::string_view text, char* buffer, int size) {
  if (size <= 0) return 0;
  size_t count = std::min(text.size(), static_cast<size_t>(size - 1));
  // A continuation byte just past the cut means the character before it would be split.
  while (count > 0 && count < text.size() && IsContinuationByte(text[count])) --count;
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

}  // namespace platform
