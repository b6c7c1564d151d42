/*
 * Compares two comps, the first difference or else the length deciding: "ab" against "abc" gives 2
 * - 3 = -1.
 */
#include "phrases/phrase_entry.h"

int32_t CompareComp(const PhraseEntry* key, const PhraseEntry* element) {
  for (int i = 0; i < key->compLen && i < element->compLen; ++i) {
    const signed char k = static_cast<signed char>(key->comp[i]);
    const signed char e = static_cast<signed char>(element->comp[i]);
    if (k != e) return k - e;
  }
  return key->compLen - element->compLen;
}
