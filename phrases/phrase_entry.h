#pragma once

#include <cstdint>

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
int32_t CompareComp(const PhraseEntry* key, const PhraseEntry* element);
