#pragma once

#include <cstdint>

// The lines of a file that a load read past without taking them whole into the table: how
// many, and the number of the first (lines count from 1). A line counts once, however many of
// its pieces were read past; Note takes line numbers in ascending order.
class CSkippedLines {
 public:
  void Note(int32_t lineNumber) {
    if (lineNumber == m_lastNoted) return;
    m_lastNoted = lineNumber;
    if (lineNumber == m_watched) m_watchedNoted = true;
    if (m_count++ == 0) m_first = lineNumber;
  }
  // A line whose fate is decided after later lines were read, which has not been noted and
  // will not be noted again: counted, and the first line if it comes before every other.
  void NoteDecidedLater(int32_t lineNumber) {
    if (m_count++ == 0 || lineNumber < m_first) m_first = lineNumber;
    if (lineNumber > m_lastNoted) m_lastNoted = lineNumber;
  }

  // The line noted last; 0 before any.
  int32_t LastNoted() const { return m_lastNoted; }
  // From now on, whether `lineNumber` gets noted: WatchedLineNoted tells.
  void Watch(int32_t lineNumber) {
    m_watched = lineNumber;
    m_watchedNoted = false;
  }
  bool WatchedLineNoted() const { return m_watchedNoted; }

  int32_t Count() const { return m_count; }
  // 0 when no line was read past.
  int32_t First() const { return m_first; }

 private:
  int32_t m_count = 0;
  int32_t m_first = 0;
  int32_t m_lastNoted = 0;
  int32_t m_watched = 0;
  bool m_watchedNoted = false;
};
