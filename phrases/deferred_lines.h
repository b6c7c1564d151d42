#pragma once

#include <cstdint>

#include "phrases/phrase_entry.h"
#include "phrases/skipped_lines.h"
#include "phrases/text_arena.h"

class CPhraseTable;

// The entries of a file's lines that came out of comp order, kept until the end of the load
// and then merged into the table at once: sorted by comp (lines with the same comp in file
// order) and built into fresh blocks, instead of one insertion each, which would shift half
// a block per line. The table ends as line-by-line insertion would leave it: an entry already
// present wins over a line with its comp, the first of several such lines wins over the
// others, and every entry kept owns its phrase.
//
// The phrases wait in an arena and get their own heap copies only after the sort, as their
// entries go into the fresh blocks: in comp order, the order in which the table walks and frees
// them, between the blocks as a load of a sorted file lays them out. Copies made in file order
// would send every step of the walk to another part of the heap.
class CDeferredLines {
 public:
  // `skipped` receives the lines not kept, and is watched for notes of the lines kept here;
  // it must outlive this object.
  explicit CDeferredLines(CSkippedLines* skipped);
  // Releases the storage and the phrases still waiting.
  ~CDeferredLines();

  CDeferredLines(const CDeferredLines&) = delete;
  CDeferredLines& operator=(const CDeferredLines&) = delete;

  // Keeps `entry`, parsed from line `lineNumber` (lines ascend from one call to the next),
  // with a copy of its phrase: the caller keeps `entry.phrase`. False when no memory was left
  // to keep it.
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
  // The lines stay in file order; the sort moves their ranks, a third of their size.
  struct Line {
    PhraseEntry entry;
    int32_t lineNumber;
    bool lineNoted;   // the line is among the skipped lines already, for a piece not kept
    bool ownsPhrase;  // entry.phrase is a heap copy rather than the one in the arena
    State state;
  };
  struct Rank {
    uint64_t key;  // the comp's first eight bytes, in an order that agrees with CompareComp
    int32_t line;  // its index among the lines, which keeps equal comps in file order
  };

  // The lines' ranks sorted by comp, lines with the same comp in file order, and the later
  // lines of each comp marked as repeated; null when memory ran out.
  Rank* SortedRanks();
  // Marks the lines of the line watched if it was noted since they were kept.
  void TakeWatchedNote();
  // Marks every kept piece of the line of the last entry kept as noted already.
  void MarkLastLineNoted();
  bool Grow();
  // Gives `line` a heap copy of its phrase in place of the one in the arena, unless it has one;
  // false, and the line is not taken, when memory runs out.
  static bool OwnPhrase(Line& line);
  // Appends the table's entries and the first line of each comp, in comp order, to fresh
  // blocks and swaps them in, marking the lines whose comp the table holds; false, with the
  // table and the marks as they were, when memory ran out.
  bool BuildMerged(CPhraseTable& table, const Rank* ranks);
  // The way without memory for fresh blocks: one insertion per line, in the order of `ranks`,
  // or in file order without them.
  void InsertEach(CPhraseTable& table, const Rank* ranks);
  // Frees the phrase copies of the lines not taken and notes their lines; returns the lines
  // taken.
  int32_t Settle();

  CSkippedLines* m_skipped;
  CTextArena m_phrases;  // the phrases of the lines kept, until they are merged
  Line* m_lines = nullptr;
  int32_t m_count = 0;
  int32_t m_room = 0;
};
