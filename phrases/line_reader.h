#pragma once

#include <cstdio>

// Reads a text file line by line into the caller's buffer, without line ends, skipping lines
// that start with the comment character or with NUL. Applies the translations of a text-mode
// stream itself: CR LF reads as LF, a lone CR is an ordinary byte, Ctrl-Z ends the input.
class CLineReader {
 public:
  explicit CLineReader(char commentChar);
  virtual ~CLineReader();

  CLineReader(const CLineReader&) = delete;
  CLineReader& operator=(const CLineReader&) = delete;

  // 1 when the file was opened for reading, 0 otherwise. Only on a closed reader.
  int Open(const char* path);
  // The next line that is not skipped, in `buffer` (at most size - 1 bytes and a NUL);
  // null at the end of the input or on a read error.
  char* ReadLine(char* buffer, int size);
  // Closes the file; does nothing when the reader is closed.
  void Close();

 private:
  char m_commentChar;
  FILE* m_file = nullptr;
};
