#include "phrases/deferred_lines.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "container/allocation.h"
#include "phrases/phrase_table.h"

namespace {

constexpr int32_t kFirstRoom = 1024;

// The first eight bytes of the comp, each with its sign bit flipped so that unsigned order is
// the signed order of CompareComp, padded with zeros so that a proper prefix comes first.
// Comps equal in these bytes are ordered by CompareComp itself.
uint64_t KeyOf(const PhraseEntry& entry) {
  uint64_t key = 0;
  const int length = std::min<int>(entry.compLen, 8);
  for (int i = 0; i < 8; ++i) {
    const uint64_t byte = i < length ? (static_cast<unsigned char>(entry.comp[i]) ^ 0x80u) : 0;
    key = (key << 8) | byte;
  }
  return key;
}

}  // namespace

CDeferredLines::CDeferredLines(CSkippedLines* skipped) : m_skipped(skipped) {}

CDeferredLines::~CDeferredLines() {
  for (int32_t i = 0; i < m_count; ++i) std::free(m_lines[i].entry.phrase);
  allocation::ReleaseStorage(m_lines);
}

bool CDeferredLines::Grow() {
  const int32_t room = m_room == 0 ? kFirstRoom : m_room * 2;
  auto* lines = static_cast<Line*>(allocation::AllocateStorage(sizeof(Line) * room));
  if (lines == nullptr) return false;
  if (m_count != 0) std::memcpy(lines, m_lines, sizeof(Line) * m_count);
  allocation::ReleaseStorage(m_lines);
  m_lines = lines;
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
  // A line may bring several entries, one per piece of an over-long line; a note of that
  // line, before or after any of them, concerns them all.
  const bool sameLine = m_count != 0 && m_lines[m_count - 1].lineNumber == lineNumber;
  if (!sameLine) {
    TakeWatchedNote();
    m_skipped->Watch(lineNumber);
  }
  const bool noted = m_skipped->LastNoted() == lineNumber;
  if (noted && sameLine) MarkLastLineNoted();
  m_lines[m_count] = {KeyOf(entry), entry, m_count, lineNumber, noted, State::kKept};
  ++m_count;
  return true;
}

bool CDeferredLines::Before(const Line& a, const Line& b) {
  if (a.key != b.key) return a.key < b.key;
  const int32_t order = CompareComp(&a.entry, &b.entry);
  if (order != 0) return order < 0;
  return a.sequence < b.sequence;
}

int32_t CDeferredLines::MergeInto(CPhraseTable& table) {
  TakeWatchedNote();
  if (m_count == 0) return 0;
  std::sort(m_lines, m_lines + m_count, Before);
  for (int32_t i = 1; i < m_count; ++i) {
    if (CompareComp(&m_lines[i].entry, &m_lines[i - 1].entry) == 0) {
      m_lines[i].state = State::kRepeated;
    }
  }
  if (!BuildMerged(table)) InsertEach(table);
  return Settle();
}

bool CDeferredLines::BuildMerged(CPhraseTable& table) {
  CBlockArray<PhraseEntry> merged;
  const int32_t count = table.m_count;
  int32_t index = 0;
  bool built = true;
  for (int32_t i = 0; built && i < m_count; ++i) {
    Line& line = m_lines[i];
    if (line.state != State::kKept) continue;
    for (; built && index < count && CompareComp(table.GetAt(index), &line.entry) < 0; ++index) {
      built = merged.Append(*table.GetAt(index)) >= 0;
    }
    if (!built) break;
    if (index < count && CompareComp(table.GetAt(index), &line.entry) == 0) {
      line.state = State::kPresent;
    } else {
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

void CDeferredLines::InsertEach(CPhraseTable& table) {
  for (int32_t i = 0; i < m_count; ++i) {
    Line& line = m_lines[i];
    if (line.state != State::kKept) continue;
    const int32_t result = table.InsertSorted(line.entry);
    if (result == CPhraseTable::kNotFound) {
      line.state = State::kPresent;
    } else if (result < 0) {
      line.state = State::kNoRoom;
    }
  }
}

int32_t CDeferredLines::Settle() {
  int32_t taken = 0;
  for (int32_t i = 0; i < m_count; ++i) {
    if (m_lines[i].state == State::kKept) {
      ++taken;
    } else {
      std::free(m_lines[i].entry.phrase);
    }
  }
  // The lines to note, in ascending order and each once, however many of its pieces were not
  // kept.
  Line* const end = std::partition(m_lines, m_lines + m_count, [](const Line& line) {
    return line.state != State::kKept && !line.lineNoted;
  });
  std::sort(m_lines, end, [](const Line& a, const Line& b) { return a.lineNumber < b.lineNumber; });
  for (const Line* line = m_lines; line != end; ++line) {
    if (line == m_lines || line->lineNumber != line[-1].lineNumber) {
      m_skipped->NoteDecidedLater(line->lineNumber);
    }
  }
  m_count = 0;
  return taken;
}
