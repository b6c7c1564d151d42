#pragma once

// The least a reader of the phrase file must do, for the floors of Load: read the file in large
// chunks and split it into lines with memchr, with the line reader's translations and the
// pieces of over-long lines as the table's Load sees them.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "phrases/line_reader.h"
#include "phrases/phrase_table.h"
#include "phrases/utf8.h"

namespace file_lines {

// The line reader's view of a line: a longer line arrives in pieces of this size.
inline constexpr size_t kPieceSize = CPhraseTable::kLinePieceBytes;
inline constexpr char kCommentChar = CPhraseTable::kCommentChar;
inline constexpr char kEndOfInput = CLineReader::kEndOfInput;

// A line or piece as the reader hands it out, NUL bytes included: the parser sees it up to
// its first NUL.
template <typename Take>
void TakePieces(const char* line, size_t length, Take& take) {
  // A piece that starts with the comment character or NUL is passed over; so is the empty
  // rest of a line, which the grammar refuses anyway.
  for (;;) {
    const size_t piece = length < kPieceSize ? length : kPieceSize;
    if (piece != 0 && line[0] != kCommentChar && line[0] != '\0') take(line, piece);
    if (length <= kPieceSize) return;
    line += piece;
    length -= piece;
  }
}

// Calls take(line, length) for every line of the file at `path`, without its line end: LF or
// CR LF ends a line, a lone CR is an ordinary byte, Ctrl-Z ends the input, a UTF-8 byte-order
// mark at the start is passed over. Aborts when the file cannot be read.
template <typename Take>
void ForEachLine(const std::string& path, Take&& take) {
  constexpr size_t kChunkSize = 256 * 1024;
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) std::abort();
  std::vector<char> buffer(kChunkSize);
  size_t kept = 0;  // bytes of an unfinished line at the start of the buffer
  bool first = true;
  bool ended = false;
  while (!ended) {
    if (kept == buffer.size()) buffer.resize(buffer.size() * 2);
    const ssize_t got = read(descriptor, buffer.data() + kept, buffer.size() - kept);
    if (got < 0) std::abort();
    ended = got == 0;
    const char* begin = buffer.data();
    const char* end = begin + kept + static_cast<size_t>(got);
    if (const void* stop = std::memchr(begin + kept, kEndOfInput, static_cast<size_t>(got))) {
      end = static_cast<const char*>(stop);
      ended = true;
    }
    if (first &&
        std::string_view(begin, static_cast<size_t>(end - begin)).starts_with(kUtf8ByteOrderMark)) {
      begin += kUtf8ByteOrderMark.size();
    }
    first = false;
    for (;;) {
      const auto* feed =
          static_cast<const char*>(std::memchr(begin, '\n', static_cast<size_t>(end - begin)));
      if (feed == nullptr) break;
      size_t length = static_cast<size_t>(feed - begin);
      if (length != 0 && begin[length - 1] == '\r') --length;
      TakePieces(begin, length, take);
      begin = feed + 1;
    }
    kept = static_cast<size_t>(end - begin);
    if (ended) {
      TakePieces(begin, kept, take);
    } else {
      std::memmove(buffer.data(), begin, kept);
    }
  }
  close(descriptor);
}

}  // namespace file_lines
