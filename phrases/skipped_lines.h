#pragma once

#include <cstdint>

// The lines of a file that a load read past without taking them whole into the table: how
// many, and the number of the first (lines count from 1). A line counts once, however many of
// its pieces were read past; line numbers must be noted in ascending order.
class CSkippedLines {
 public:
  void Note(int32_t lineNumber) {
    if (lineNumber == m_lastNoted) return;
    m_lastNoted = lineNumber;
    if (m_count++ == 0) m_first = lineNumber;
  }

  int32_t Count() const { return m_count; }
  // 0 when no line was read past.
  int32_t First() const { return m_first; }

 private:
  int32_t m_count = 0;
  int32_t m_first = 0;
  int32_t m_lastNoted = 0;
};
