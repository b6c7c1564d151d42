#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

class FileText;

// One thing check tells about a line of the phrase file.
struct CheckFinding {
  int64_t line;         // 1 for the first line of the file
  std::string message;  // the reason in plain words, with the line shown where it helps
  bool drops;           // Load leaves out the line, or a part of it
  bool detail;          // belongs to the finding before it (a piece of an over-long line)
};

// The phrase file as Load reads it: every line it does not turn into an entry and why, the
// entries the editor cannot select, those whose phrase does not decode, and the form of the
// file.
struct FileCheckReport {
  std::vector<CheckFinding> findings;  // in line order
  int64_t lines = 0;
  int64_t entries = 0;       // as many as Load takes
  int64_t droppedLines = 0;  // lines that Load leaves out in whole or in part
  int64_t unreachableEntries = 0;
  int64_t undecodablePhrases =
      0;  // entries whose phrase has bytes that are no text of the encoding
  bool byteOrderMark = false;
  int64_t crLfEnds = 0;
  int64_t lfEnds = 0;
  int64_t firstOutOfOrderLine = 0;  // the first entry that sorts before the one above; 0: none
};

// Reads `bytes`, a whole phrase file, line by line as Load would; shows lines as `text` has it.
// `linesDecode`: every line of `bytes`, from LF to LF, is known to decode in UTF-8, `text`'s
// encoding, so that the phrase of a whole line need not be looked at again (a piece of an
// over-long line may still cut a character).
FileCheckReport CheckPhraseFile(std::string_view bytes, const FileText& text,
                                bool linesDecode = false);

}  // namespace cli
