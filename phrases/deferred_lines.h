#pragma once

#include <cstdint>

#include "phrases/phrase_entry.h"
#include "phrases/skipped_lines.h"

class CPhraseTable;

// The entries of a file's lines that came out of comp order, kept until the end of the load
// and then merged into the table at once: sorted by comp (lines with the same comp in file
// order) and built into fresh blocks, instead of one insertion each, which would shift half
// a block per line. The table ends as line-by-line insertion would leave it: an entry already
// present wins over a line with its comp, the first of several such lines wins over the
// others, every entry kept owns its phrase, and the phrase of every line not kept is freed.
class CDeferredLines {
 public:
  // `skipped` receives the lines not kept, and is watched for notes of the lines kept here;
  // it must outlive this object.
  explicit CDeferredLines(CSkippedLines* skipped);
  // Frees the phrases of the lines still kept here and the storage.
  ~CDeferredLines();

  CDeferredLines(const CDeferredLines&) = delete;
  CDeferredLines& operator=(const CDeferredLines&) = delete;

  // Keeps `entry`, whose phrase passes to this object, parsed from line `lineNumber` (lines
  // ascend from one call to the next). False when no memory was left to keep it: then the
  // caller still owns the phrase.
  bool Add(const PhraseEntry& entry, int32_t lineNumber);
  // Merges the entries kept into `table` and empties this object; returns how many entered
  // the table. Lines not kept are noted in the skipped lines.
  int32_t MergeInto(CPhraseTable& table);

 private:
  enum class State : uint8_t {
    kKept,
    kRepeated,  // an earlier line had the comp
    kPresent,   // the table had the comp
    kNoRoom,    // no memory for the entry
  };
  struct Line {
    uint64_t key;  // the comp's first eight bytes, in an order that agrees with CompareComp
    PhraseEntry entry;
    int32_t sequence;  // the order of the lines kept, so that equal comps keep file order
    int32_t lineNumber;
    bool lineNoted;  // the line is among the skipped lines already, for a piece not kept
    State state;
  };

  static bool Before(const Line& a, const Line& b);
  // Marks the lines of the line watched if it was noted since they were kept.
  void TakeWatchedNote();
  // Marks every kept piece of the line of the last entry kept as noted already.
  void MarkLastLineNoted();
  bool Grow();
  // Appends the table's entries and the first line of each comp, in comp order, to fresh
  // blocks and swaps them in, marking the lines whose comp the table holds; false, with the
  // table and the marks as they were, when memory ran out.
  bool BuildMerged(CPhraseTable& table);
  // The way without memory for fresh blocks: one insertion per line.
  void InsertEach(CPhraseTable& table);
  // Frees the phrases of the lines not taken and notes their lines; returns the lines taken.
  int32_t Settle();

  CSkippedLines* m_skipped;
  Line* m_lines = nullptr;
  int32_t m_count = 0;
  int32_t m_room = 0;
};
