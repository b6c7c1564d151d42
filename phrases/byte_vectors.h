#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Scans that look for a few byte values, or check a pattern, in long runs of other bytes test
// sixteen bytes at once. The compiler keeps a vector in a vector register where the machine has
// them (SSE2 on x86-64) and in words elsewhere. A comparison of vectors gives -1 in each byte
// where it holds and 0 in the others, exactly for every byte.
namespace byte_vectors {

using Bytes = uint8_t __attribute__((vector_size(16)));
using Marks = int8_t __attribute__((vector_size(16)));
inline constexpr size_t kSize = sizeof(Bytes);

static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");

// The sixteen bytes from `at` on, which must be there.
inline Bytes BytesAt(const void* at) {
  Bytes bytes;
  std::memcpy(&bytes, at, sizeof(bytes));
  return bytes;
}

// Every byte `byte`.
inline Bytes Splat(uint8_t byte) {
  return Bytes{} + byte;
}

inline bool AnyMarked(Marks marks) {
  uint64_t halves[2];
  std::memcpy(halves, &marks, sizeof(marks));
  return (halves[0] | halves[1]) != 0;
}

// The index of the first byte from `from` on that `marks` marks, or kSize when there is none.
inline size_t FirstMarked(Marks marks, size_t from = 0) {
  uint64_t halves[2];
  std::memcpy(halves, &marks, sizeof(marks));
  if (from >= 8) {
    halves[0] = 0;
    halves[1] &= ~uint64_t{0} << (8 * (from - 8));
  } else {
    halves[0] &= ~uint64_t{0} << (8 * from);
  }
  if (halves[0] != 0) return static_cast<size_t>(std::countr_zero(halves[0])) / 8;
  if (halves[1] != 0) return 8 + static_cast<size_t>(std::countr_zero(halves[1])) / 8;
  return kSize;
}

// The position of the first byte of `text` from `at` on that `marksOf(bytes)` marks in a vector
// and `isMarked(byte)` marks alone (the same test), or text.size() when there is none. The last
// bytes of a text are looked at in the vector that ends with it, a text of eight to fifteen bytes
// in one vector of its first and its last eight, a shorter one byte by byte. Inlined, as the
// scans call it for every text and most texts are short.
template <typename MarksOf, typename IsMarked>
[[gnu::always_inline]] inline size_t NextMarked(std::string_view text, size_t at, MarksOf marksOf,
                                                IsMarked isMarked) {
  const char* const data = text.data();
  const size_t size = text.size();
  for (; size - at >= kSize; at += kSize) {
    const size_t first = FirstMarked(marksOf(BytesAt(data + at)));
    if (first != kSize) return at + first;
  }
  if (at == size) return size;
  if (size >= kSize) {
    const size_t start = size - kSize;
    const size_t first = FirstMarked(marksOf(BytesAt(data + start)), at - start);
    return first == kSize ? size : start + first;
  }
  if (size - at >= 8) {
    Bytes bytes;
    std::memcpy(&bytes, data + at, 8);
    std::memcpy(reinterpret_cast<char*>(&bytes) + 8, data + size - 8, 8);
    const size_t first = FirstMarked(marksOf(bytes));
    if (first == kSize) return size;
    return first < 8 ? at + first : size - 8 + (first - 8);
  }
  while (at < size && !isMarked(static_cast<uint8_t>(data[at]))) ++at;
  return at;
}

}  // namespace byte_vectors
