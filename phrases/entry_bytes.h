#pragma once

#include <optional>
#include <string>

#include "phrases/phrase_table.h"

// An entry's comp and phrase as byte strings, exactly as the table holds them.

inline std::string CompOf(const PhraseEntry& entry) {
  return std::string(entry.comp, static_cast<size_t>(entry.compLen));
}

inline std::string PhraseOf(const PhraseEntry& entry) {
  return std::string(entry.phrase, static_cast<size_t>(entry.phraseLen));
}

// The phrase of the entry whose comp is `comp`, or none when `table` has no such entry.
inline std::optional<std::string> PhraseIn(CPhraseTable& table, const std::string& comp) {
  const int32_t item = table.FindStored(comp.c_str());
  if (item < 0) return std::nullopt;
  return PhraseOf(*table.GetAt(item));
}
