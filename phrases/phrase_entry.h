#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// One entry of the phrase table: a comp (the key) and its phrase. A plain record: the block
// array moves it bit for bit, and the table alone frees `phrase`.
struct PhraseEntry {
  char comp[21];      // NUL-terminated; at most 20 bytes used
  int8_t compLen;     // 0 to 20
  int16_t phraseLen;  // 0 to 1000
  char* phrase;       // phraseLen bytes and a NUL, from malloc, owned by the entry
};

// Orders entries by comp, byte by byte as signed chars, a proper prefix first. Reads only
// `comp` (its first compLen bytes) and `compLen` of both records. Returns the difference of
// the first differing bytes, or of the lengths. Neither pointer may be null.
//
// Defined here so that every search inlines it. The comps are compared eight bytes at a time:
// a word read from `comp` stays within the record, as `comp`, `compLen` and `phraseLen` fill
// its first 24 bytes, and the bytes past the shorter comp are masked off.
inline int32_t CompareComp(const PhraseEntry* key, const PhraseEntry* element) {
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  static_assert(offsetof(PhraseEntry, phrase) >= 24, "three words of comp stay in the record");
  const int32_t length = key->compLen < element->compLen ? key->compLen : element->compLen;
  for (int32_t at = 0; at < length; at += 8) {
    uint64_t keyWord;
    uint64_t elementWord;
    std::memcpy(&keyWord, key->comp + at, sizeof(keyWord));
    std::memcpy(&elementWord, element->comp + at, sizeof(elementWord));
    uint64_t differing = keyWord ^ elementWord;
    if (length - at < 8) differing &= (uint64_t{1} << (8 * (length - at))) - 1;
    if (differing != 0) {
      const int32_t first = at + std::countr_zero(differing) / 8;
      return static_cast<signed char>(key->comp[first]) -
             static_cast<signed char>(element->comp[first]);
    }
  }
  return key->compLen - element->compLen;
}

// The first eight bytes of a comp of `length` bytes as a number whose unsigned order agrees
// with CompareComp, for sorting by comp: each byte with its sign bit flipped, so that unsigned
// order is the signed order of CompareComp, padded with zeros so that a proper prefix comes
// first. Comps equal in these numbers are ordered by CompareComp itself.
inline uint64_t CompOrderKey(const char* comp, int32_t length) {
  uint64_t key = 0;
  for (int32_t i = 0; i < 8; ++i) {
    const uint64_t byte = i < length ? (static_cast<unsigned char>(comp[i]) ^ 0x80u) : 0;
    key = (key << 8) | byte;
  }
  return key;
}

// CompareComp as a function object, which a search inlines.
struct CompComparison {
  int32_t operator()(const PhraseEntry* key, const PhraseEntry* element) const {
    return CompareComp(key, element);
  }
};
