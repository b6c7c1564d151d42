#include "phrases/utf8.h"

#include <bit>
#include <cstdint>
#include <cstring>

size_t Utf8CharacterLength(std::string_view text, size_t at) {
  const auto byte = [&](size_t offset) { return static_cast<unsigned char>(text[at + offset]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  // The range of the second byte narrows for the leads where shorter forms or surrogates
  // would otherwise slip through.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t offset = 2; offset < length; ++offset) {
    if ((byte(offset) & 0xC0) != 0x80) return 0;
  }
  return length;
}

bool IsValidUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  for (size_t at = 0; at < size;) {
    // ASCII runs go eight bytes at a time.
    uint64_t eight;
    if (size - at >= sizeof(eight)) {
      std::memcpy(&eight, bytes + at, sizeof(eight));
      if ((eight & 0x8080808080808080ULL) == 0) {
        at += sizeof(eight);
        continue;
      }
    }
    const unsigned char lead = bytes[at];
    if (lead < 0x80) {
      ++at;
      continue;
    }
    // Runs of three-byte characters, most of the common CJK range, one word each: a lead
    // 1110xxxx and two continuation bytes, and the leads whose second byte needs a narrower
    // range (E0, ED) left to the full check. The fourth byte of the word is read, not checked.
    static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
    uint32_t four;
    while (size - at >= sizeof(four)) {
      std::memcpy(&four, bytes + at, sizeof(four));
      if ((four & 0x00C0C0F0u) != 0x008080E0u || (four & 0xFFu) == 0xE0u ||
          (four & 0xFFu) == 0xEDu) {
        break;
      }
      at += 3;
    }
    if (at == size || bytes[at] < 0x80) continue;
    const size_t length = Utf8CharacterLength(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}
