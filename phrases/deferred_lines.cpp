#include "phrases/deferred_lines.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "container/allocation.h"
#include "phrases/phrase_table.h"

namespace {

constexpr int32_t kFirstRoom = 1024;

}  // namespace

CDeferredLines::CDeferredLines(CSkippedLines* skipped) : m_skipped(skipped) {}

CDeferredLines::~CDeferredLines() {
  allocation::ReleasePages(m_lines, sizeof(Line) * m_room);
}

bool CDeferredLines::Grow() {
  // Pages of their own: the storage goes once the lines are merged, and in the heap it would
  // leave holes among the entries' phrases and blocks.
  const int32_t room = m_room == 0 ? kFirstRoom : m_room * 2;
  void* lines = m_lines == nullptr
                    ? allocation::AllocatePages(sizeof(Line) * room)
                    : allocation::GrowPages(m_lines, sizeof(Line) * m_room, sizeof(Line) * room);
  if (lines == nullptr) return false;
  m_lines = static_cast<Line*>(lines);
  m_room = room;
  return true;
}

void CDeferredLines::TakeWatchedNote() {
  if (m_count != 0 && m_skipped->WatchedLineNoted()) MarkLastLineNoted();
}

void CDeferredLines::MarkLastLineNoted() {
  const int32_t lineNumber = m_lines[m_count - 1].lineNumber;
  for (int32_t i = m_count - 1; i >= 0 && m_lines[i].lineNumber == lineNumber; --i) {
    m_lines[i].lineNoted = true;
  }
}

bool CDeferredLines::Add(const PhraseEntry& entry, int32_t lineNumber) {
  if (m_count == m_room && !Grow()) return false;
  char* phrase = m_phrases.Copy(entry.phrase, static_cast<size_t>(entry.phraseLen));
  if (phrase == nullptr) return false;
  // A line may bring several entries, one per piece of an over-long line; a note of that
  // line, before or after any of them, concerns them all.
  const bool sameLine = m_count != 0 && m_lines[m_count - 1].lineNumber == lineNumber;
  if (!sameLine) {
    TakeWatchedNote();
    m_skipped->Watch(lineNumber);
  }
  const bool noted = m_skipped->LastNoted() == lineNumber;
  if (noted && sameLine) MarkLastLineNoted();
  m_lines[m_count] = {entry, lineNumber, noted, false, State::kKept};
  m_lines[m_count].entry.phrase = phrase;
  ++m_count;
  return true;
}

CDeferredLines::Rank* CDeferredLines::SortedRanks() {
  auto* ranks = static_cast<Rank*>(allocation::AllocatePages(sizeof(Rank) * m_count));
  if (ranks == nullptr) return nullptr;
  for (int32_t i = 0; i < m_count; ++i)
    ranks[i] = {CompOrderKey(m_lines[i].entry.comp, m_lines[i].entry.compLen), i};
  const Line* const lines = m_lines;
  std::sort(ranks, ranks + m_count, [lines](const Rank& a, const Rank& b) {
    if (a.key != b.key) return a.key < b.key;
    const int32_t order = CompareComp(&lines[a.line].entry, &lines[b.line].entry);
    if (order != 0) return order < 0;
    return a.line < b.line;
  });
  for (int32_t i = 1; i < m_count; ++i) {
    if (ranks[i].key == ranks[i - 1].key &&
        CompareComp(&m_lines[ranks[i].line].entry, &m_lines[ranks[i - 1].line].entry) == 0) {
      m_lines[ranks[i].line].state = State::kRepeated;
    }
  }
  return ranks;
}

int32_t CDeferredLines::MergeInto(CPhraseTable& table) {
  TakeWatchedNote();
  if (m_count == 0) return 0;
  // Without memory for the ranks, the lines go in one by one in file order, where the first of
  // each comp wins all the same.
  Rank* const ranks = SortedRanks();
  if (ranks == nullptr || !BuildMerged(table, ranks)) InsertEach(table, ranks);
  allocation::ReleasePages(ranks, sizeof(Rank) * m_count);
  m_phrases.Release();
  return Settle();
}

bool CDeferredLines::OwnPhrase(Line& line) {
  if (line.ownsPhrase) return true;
  const size_t size = static_cast<size_t>(line.entry.phraseLen) + 1;
  auto* copy = static_cast<char*>(allocation::AllocateBytes(size));
  if (copy == nullptr) {
    line.state = State::kNoRoom;
    return false;
  }
  std::memcpy(copy, line.entry.phrase, size);
  line.entry.phrase = copy;
  line.ownsPhrase = true;
  return true;
}

bool CDeferredLines::BuildMerged(CPhraseTable& table, const Rank* ranks) {
  CBlockArray<PhraseEntry> merged;
  const int32_t count = table.m_count;
  int32_t index = 0;
  bool built = true;
  // The lines and their phrases are read in an order of their own: fetched some ranks ahead
  // (a line before its phrase), their reads overlap instead of waiting one after another.
  constexpr int32_t kAhead = 8;
  for (int32_t i = 0; built && i < m_count; ++i) {
    if (i + 2 * kAhead < m_count) __builtin_prefetch(&m_lines[ranks[i + 2 * kAhead].line]);
    if (i + kAhead < m_count) __builtin_prefetch(m_lines[ranks[i + kAhead].line].entry.phrase);
    Line& line = m_lines[ranks[i].line];
    if (line.state != State::kKept) continue;
    for (; built && index < count && CompareComp(table.GetAt(index), &line.entry) < 0; ++index) {
      built = merged.Append(*table.GetAt(index)) >= 0;
    }
    if (!built) break;
    if (index < count && CompareComp(table.GetAt(index), &line.entry) == 0) {
      line.state = State::kPresent;
    } else if (OwnPhrase(line)) {
      built = merged.Append(line.entry) >= 0;
    }
  }
  for (; built && index < count; ++index) built = merged.Append(*table.GetAt(index)) >= 0;
  // The table's old blocks go with `merged`; the records in them now live in the new ones.
  if (built && table.Swap(merged)) return true;
  for (int32_t i = 0; i < m_count; ++i) {
    if (m_lines[i].state == State::kPresent) m_lines[i].state = State::kKept;
  }
  return false;
}

void CDeferredLines::InsertEach(CPhraseTable& table, const Rank* ranks) {
  for (int32_t i = 0; i < m_count; ++i) {
    Line& line = m_lines[ranks != nullptr ? ranks[i].line : i];
    if (line.state != State::kKept || !OwnPhrase(line)) continue;
    const int32_t result = table.InsertSorted(line.entry);
    if (result == CPhraseTable::kNotFound) {
      line.state = State::kPresent;
    } else if (result < 0) {
      line.state = State::kNoRoom;
    }
  }
}

int32_t CDeferredLines::Settle() {
  // The lines are in file order: each line to note comes once, however many of its pieces
  // were not kept, and in ascending order.
  int32_t taken = 0;
  int32_t lastNoted = 0;
  for (int32_t i = 0; i < m_count; ++i) {
    Line& line = m_lines[i];
    if (line.state == State::kKept) {
      ++taken;
      continue;
    }
    if (line.ownsPhrase) std::free(line.entry.phrase);
    if (!line.lineNoted && line.lineNumber != lastNoted) {
      m_skipped->NoteDecidedLater(line.lineNumber);
      lastNoted = line.lineNumber;
    }
  }
  m_count = 0;
  return taken;
}
