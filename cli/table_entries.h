#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "phrases/phrase_table.h"

namespace cli {

inline std::string_view CompOf(const PhraseEntry& entry) {
  return {entry.comp, static_cast<size_t>(entry.compLen)};
}
inline std::string_view PhraseOf(const PhraseEntry& entry) {
  return {entry.phrase, static_cast<size_t>(entry.phraseLen)};
}

// Calls visit(entry) for each entry from `index` on, in order, until it returns false: block by
// block, where a walk by index would look up each entry's block again.
template <typename Visit>
void VisitEntriesFrom(CPhraseTable& table, int32_t index, Visit visit) {
  if (index >= table.m_count) return;
  const CPhraseTable::BlockType* block = table.Locate(index);
  uint32_t item = static_cast<uint32_t>(index - table.m_cursorStart);
  for (; block != nullptr; block = block->next, item = 0) {
    for (; item < block->used; ++item) {
      if (!visit(block->items[item])) return;
    }
  }
}

// The index of the first entry whose comp does not sort before `comp`, by the table's binary
// search; m_count when there is none.
int32_t FirstEntryNotBefore(CPhraseTable& table, std::string_view comp);

// The index of the entry whose comp is `comp`, or CPhraseTable::kNotFound. Unlike Find it
// also reaches the comps a file may hold and typed input may not (one beginning with ".").
int32_t IndexOfComp(CPhraseTable& table, std::string_view comp);

// Why the table refused a comp and phrase with `result` (kBadComp, kBadPhrase), in words.
std::string RefusalInWords(int32_t result, const std::string& comp, const std::string& phrase);

}  // namespace cli
