// The line reader over raw bytes, against a small model of its rules: text-mode translation,
// Ctrl-Z, the byte-order mark, pieces of long lines, lines passed over for their first byte.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "phrases/line_reader.h"

namespace {

constexpr char kCtrlZ = 0x1A;

struct ReaderSetup {
  char commentChar;
  int bufferSize;
  bool skipByteOrderMark;
};

// The first two bytes of the input choose how the reader is set up; the rest is the file.
ReaderSetup DecodeSetup(FuzzInput& input) {
  const uint8_t flags = input.Byte();
  const uint8_t size = input.Byte();
  ReaderSetup setup;
  switch (flags & 3) {
    case 0:
      setup.commentChar = '\0';
      break;
    case 1:
      setup.commentChar = '#';
      break;
    default:
      setup.commentChar = static_cast<char>(input.Byte());
      break;
  }
  // Small buffers cut lines into many pieces; the loader's own size is among the choices.
  setup.bufferSize = size >= 192 ? 1100 : 2 + size % 64;
  setup.skipByteOrderMark = (flags & 4) != 0;
  return setup;
}

// What text mode makes of the file: CR LF reads as LF, and Ctrl-Z ends the input.
std::string TextModeBytes(std::string_view file, bool skipByteOrderMark) {
  if (skipByteOrderMark && file.substr(0, 3) == "\xEF\xBB\xBF") file.remove_prefix(3);
  std::string text;
  for (size_t i = 0; i < file.size() && file[i] != kCtrlZ; ++i) {
    if (file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n') continue;
    text += file[i];
  }
  return text;
}

// The lines the reader should hand out, each as the caller sees it (up to its first NUL).
std::vector<std::string> ModelLines(const std::string& text, const ReaderSetup& setup) {
  const size_t pieceLimit = static_cast<size_t>(setup.bufferSize) - 1;
  size_t position = 0;
  // One raw read: up to the LF, the buffer's limit or the end of the input.
  auto nextPiece = [&](std::string& piece) {
    if (position == text.size()) return false;
    const size_t lineEnd = text.find('\n', position);
    const size_t available = (lineEnd == std::string::npos ? text.size() : lineEnd + 1) - position;
    piece = text.substr(position, std::min(available, pieceLimit));
    position += piece.size();
    return true;
  };
  std::vector<std::string> lines;
  std::string piece;
  while (nextPiece(piece)) {
    bool ended = false;
    while (setup.commentChar != '\0' && (piece[0] == setup.commentChar || piece[0] == '\0')) {
      if (!nextPiece(piece)) {
        ended = true;
        break;
      }
    }
    if (ended) break;
    std::string line = piece.substr(0, piece.find('\0'));
    if (!line.empty() && line.back() == '\n') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const ReaderSetup setup = DecodeSetup(input);
  const std::string_view file = input.Rest();
  const std::string path = WriteScratchFile("lines", file);
  const std::vector<std::string> expected =
      ModelLines(TextModeBytes(file, setup.skipByteOrderMark), setup);

  CLineReader reader(setup.commentChar);
  Require(reader.Open(path.c_str()) == 1, "Open fails on a readable file");
  if (setup.skipByteOrderMark) reader.SkipByteOrderMark();
  std::vector<char> buffer(static_cast<size_t>(setup.bufferSize));
  for (const std::string& line : expected) {
    const char* got = reader.ReadLine(buffer.data(), setup.bufferSize);
    Require(got == buffer.data(), "ReadLine ended before the model did");
    Require(std::string(got) == line, "ReadLine handed out another line than the model");
  }
  Require(reader.ReadLine(buffer.data(), setup.bufferSize) == nullptr,
          "ReadLine handed out more lines than the model");
  Require(reader.ReadLine(buffer.data(), setup.bufferSize) == nullptr,
          "ReadLine went on after the end");
  reader.Close();
  return 0;
}
