#pragma once

#include <bit>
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

// The position of the first byte from `at` on that `mayHold(word)` marks (a function like
// MayHold: no byte it should mark goes unmarked, and the lowest mark is exact), or text.size()
// when there is none. Words that hold no marked byte are passed over whole, the last bytes in
// the word that ends with the text, which reads again bytes before `at`: their marks are
// shifted out, and a mark they cause further up is a false alarm like any other of MayHold's.
// A text shorter than a word is looked at byte by byte with `isMarked(byte)`, the exact test.
// The caller checks the byte found. Inlined, as the scans call it for every text and most
// texts are short.
template <typename MayHoldAny, typename IsMarked>
[[gnu::always_inline]] inline size_t NextMarked(std::string_view text, size_t at,
                                                MayHoldAny mayHold, IsMarked isMarked) {
  const size_t size = text.size();
  if (size < sizeof(uint64_t)) {
    while (at < size && !isMarked(static_cast<unsigned char>(text[at]))) ++at;
    return at;
  }
  for (; size - at >= sizeof(uint64_t); at += sizeof(uint64_t)) {
    const uint64_t marks = mayHold(WordAt(text, at));
    if (marks != 0) return at + static_cast<size_t>(std::countr_zero(marks)) / 8;
  }
  if (at == size) return at;
  const size_t last = size - sizeof(uint64_t);
  const uint64_t marks = mayHold(WordAt(text, last)) >> (8 * (at - last));
  return marks == 0 ? size : at + static_cast<size_t>(std::countr_zero(marks)) / 8;
}

}  // namespace byte_words

}  // namespace cli
