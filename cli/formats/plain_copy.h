#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "phrases/byte_vectors.h"

namespace cli {

// Copies `text` to `out` as it is and returns true when none of its bytes is a control character
// (below 0x20: no line break, no tab) nor `first` or `second`; otherwise returns false, and what
// it wrote counts for nothing. Nothing is written past text.size() bytes. The look and the copy
// go together in moves of a fixed size, sixteen bytes at a time or the first and the last bytes
// of a shorter text: most texts a writer writes need nothing but a copy and are short, and a copy
// whose length is known only at run time costs more than the look itself.
template <char first = '\0', char second = '\0'>
[[gnu::always_inline]] inline bool CopyPlain(char* out, std::string_view text) {
  using byte_vectors::Splat;
  const char* const data = text.data();
  const size_t size = text.size();
  if (size >= byte_vectors::kSize) {
    const auto special = [](byte_vectors::Bytes bytes) {
      // Below 0x20 exactly when the top three bits are clear: no unsigned comparison, which
      // takes several instructions where the machine compares signed bytes only.
      return ((bytes & Splat(0xE0)) == Splat(0)) | (bytes == Splat(static_cast<uint8_t>(first))) |
             (bytes == Splat(static_cast<uint8_t>(second)));
    };
    for (size_t at = 0;; at += byte_vectors::kSize) {
      // The last sixteen bytes, over some already looked at.
      if (size - at < byte_vectors::kSize) at = size - byte_vectors::kSize;
      const byte_vectors::Bytes bytes = byte_vectors::BytesAt(data + at);
      if (byte_vectors::AnyMarked(special(bytes))) return false;
      std::memcpy(out + at, &bytes, sizeof(bytes));
      if (at + byte_vectors::kSize == size) return true;
    }
  }
  // Whether a byte of the word is special, with sums that carry into each byte's top bit: exact
  // for the word as a whole (a byte may be marked because of a lower one that is).
  const auto anySpecial = [](uint64_t word) {
    constexpr uint64_t kLow = 0x0101010101010101ULL;
    constexpr uint64_t kHigh = 0x8080808080808080ULL;
    const auto anyZero = [](uint64_t bytes) { return (bytes - kLow) & ~bytes & kHigh; };
    const uint64_t below = (word - kLow * 0x20) & ~word & kHigh;
    return (below | anyZero(word ^ (kLow * static_cast<uint8_t>(first))) |
            anyZero(word ^ (kLow * static_cast<uint8_t>(second)))) != 0;
  };
  if (size >= sizeof(uint64_t)) {
    uint64_t head;
    uint64_t tail;
    std::memcpy(&head, data, sizeof(head));
    std::memcpy(&tail, data + size - sizeof(tail), sizeof(tail));
    if (anySpecial(head) || anySpecial(tail)) return false;
    std::memcpy(out, &head, sizeof(head));
    std::memcpy(out + size - sizeof(tail), &tail, sizeof(tail));
    return true;
  }
  if (size >= sizeof(uint32_t)) {
    uint32_t head;
    uint32_t tail;
    std::memcpy(&head, data, sizeof(head));
    std::memcpy(&tail, data + size - sizeof(tail), sizeof(tail));
    if (anySpecial(uint64_t{head} | uint64_t{tail} << 32)) return false;
    std::memcpy(out, &head, sizeof(head));
    std::memcpy(out + size - sizeof(tail), &tail, sizeof(tail));
    return true;
  }
  for (size_t at = 0; at < size; ++at) {
    const auto byte = static_cast<uint8_t>(data[at]);
    if (byte < 0x20 || data[at] == first || data[at] == second) return false;
    out[at] = data[at];
  }
  return true;
}

// An entry's phrase at `out`, as a writer writes it: in full with `copyInFull(out, phrase)`, which
// gives the end of it; with `plainOnly`, only as CopyPlain takes it, and null when it does not.
template <char first = '\0', char second = '\0', typename CopyInFull>
[[gnu::always_inline]] inline char* CopyPhrase(char* out, std::string_view phrase, bool plainOnly,
                                               CopyInFull copyInFull) {
  if (!plainOnly) return copyInFull(out, phrase);
  return CopyPlain<first, second>(out, phrase) ? out + phrase.size() : nullptr;
}

}  // namespace cli
