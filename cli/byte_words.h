#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace cli {

// Scans that look for a few byte values in long runs of other bytes test eight bytes at a
// time: a word with none of them is passed over whole, and only a word that may hold one is
// looked at byte by byte.
namespace byte_words {

inline constexpr uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr uint64_t kHighs = 0x8080808080808080ULL;

// Not 0 when a byte of `word` is below `limit` (1 to 128); 0 exactly when none is. The bits
// set may also mark bytes after the first one below the limit, so they tell only that.
constexpr uint64_t MayHoldBelow(uint64_t word, uint8_t limit) {
  return (word - kOnes * limit) & ~word & kHighs;
}

// Not 0 when a byte of `word` is `value`; 0 exactly when none is.
constexpr uint64_t MayHold(uint64_t word, uint8_t value) {
  return MayHoldBelow(word ^ (kOnes * value), 1);
}

// The eight bytes of `text` from `at` on, which must be there.
inline uint64_t WordAt(std::string_view text, size_t at) {
  uint64_t word;
  std::memcpy(&word, text.data() + at, sizeof(word));
  return word;
}

}  // namespace byte_words

}  // namespace cli
