#pragma once

#include <cstdint>

#include "container/block_array.h"
#include "phrases/phrase_entry.h"

// The phrase dictionary: entries kept in ascending comp order, each comp at most once. The
// table owns every entry's phrase text.
class CPhraseTable : public CBlockArray<PhraseEntry> {
 public:
  // Results of the keyed operations; an index (0 or more) means success.
  static constexpr int32_t kNotFound = -1;  // also: Add found the comp already present
  static constexpr int32_t kBadComp = -2;
  static constexpr int32_t kBadPhrase = -3;

  static constexpr int32_t kMaxCompLen = 20;
  static constexpr int32_t kMaxPhraseLen = 1000;

  CPhraseTable() = default;
  ~CPhraseTable() override;

  CPhraseTable(const CPhraseTable&) = delete;
  CPhraseTable& operator=(const CPhraseTable&) = delete;

  // The comp and phrase rules for typed input; 1 for true, 0 for false.
  static int32_t IsCompChar(char c);
  static int32_t IsValidComp(const char* comp);
  static int32_t IsValidPhrase(const char* phrase);

  // Stores a built entry at its place in comp order. Returns its index, or -1 when its comp
  // is present (or the entry could not be stored); only on success does the table take over
  // `entry.phrase`.
  int32_t InsertSorted(const PhraseEntry& entry);

  int32_t Add(const char* comp, const char* phrase);
  int32_t Remove(const char* comp);
  int32_t Modify(const char* comp, const char* phrase);
  int32_t Find(const char* comp);
  void RemoveAll();

  // The phrase file. Load returns the number of lines taken (0 when the file cannot be
  // opened); Save returns 1 once the whole file is safely on disk, 0 otherwise.
  int32_t Load(const char* path);
  int32_t Save(const char* path);

  // Parses one line of the file (without its line end) into a cleared entry; 1 when the line
  // fits the grammar and `entry` owns a fresh phrase copy, 0 when it is rejected.
  static int32_t ParseLine(const char* line, PhraseEntry* entry);
};
