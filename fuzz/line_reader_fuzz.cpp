// The line reader over raw bytes, against a small model of its rules: text-mode translation,
// Ctrl-Z, the byte-order mark, pieces of long lines, lines passed over for their first byte,
// the number of the line each piece belongs to, and the lines noted as passed over (those
// with a NUL inside and those behind a Ctrl-Z among them). The UTF-8 check of the bytes read
// passes no line that is not UTF-8.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "phrases/line_reader.h"
#include "phrases/phrase_table.h"
#include "phrases/utf8.h"

namespace {

constexpr char kCtrlZ = CLineReader::kEndOfInput;

struct ReaderSetup {
  char commentChar;
  int bufferSize;
  bool skipByteOrderMark;
  bool notePassedOver;
  bool checkUtf8;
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
  setup.bufferSize = size >= 192 ? CPhraseTable::kLinePieceBytes + 1 : 2 + size % 64;
  setup.skipByteOrderMark = (flags & 4) != 0;
  setup.notePassedOver = (flags & 8) != 0;
  setup.checkUtf8 = (flags & 16) != 0;
  return setup;
}

std::string_view WithoutByteOrderMark(std::string_view file, bool skipByteOrderMark) {
  if (skipByteOrderMark && file.substr(0, 3) == "\xEF\xBB\xBF") file.remove_prefix(3);
  return file;
}

// What text mode makes of the file: CR LF reads as LF, and Ctrl-Z ends the input.
std::string TextModeBytes(std::string_view file) {
  std::string text;
  for (size_t i = 0; i < file.size() && file[i] != kCtrlZ; ++i) {
    if (file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n') continue;
    text += file[i];
  }
  return text;
}

struct ModelReading {
  std::vector<std::string> lines;    // as the caller sees them (up to their first NUL)
  std::vector<int32_t> lineNumbers;  // of each line handed out
  std::vector<int32_t> passedOver;   // the numbers of the lines noted, each once, ascending
};

void NoteOnce(std::vector<int32_t>& numbers, int32_t number) {
  if (numbers.empty() || numbers.back() != number) numbers.push_back(number);
}

// What the reader should hand out and note for `file`, its byte-order mark already dealt with.
ModelReading ModelRead(std::string_view file, const ReaderSetup& setup) {
  const std::string text = TextModeBytes(file);
  const size_t pieceLimit = static_cast<size_t>(setup.bufferSize) - 1;
  size_t position = 0;
  int32_t pieceLineNumber = 0;
  // One raw read: up to the LF, the buffer's limit or the end of the input.
  auto nextPiece = [&](std::string& piece) {
    if (position == text.size()) return false;
    pieceLineNumber =
        1 + static_cast<int32_t>(std::count(text.begin(), text.begin() + position, '\n'));
    const size_t lineEnd = text.find('\n', position);
    const size_t available = (lineEnd == std::string::npos ? text.size() : lineEnd + 1) - position;
    piece = text.substr(position, std::min(available, pieceLimit));
    position += piece.size();
    return true;
  };
  ModelReading reading;
  std::string piece;
  while (nextPiece(piece)) {
    bool ended = false;
    while (setup.commentChar != '\0' && (piece[0] == setup.commentChar || piece[0] == '\0')) {
      NoteOnce(reading.passedOver, pieceLineNumber);
      if (!nextPiece(piece)) {
        ended = true;
        break;
      }
    }
    if (ended) break;
    if (piece.find('\0') != std::string::npos) NoteOnce(reading.passedOver, pieceLineNumber);
    std::string line = piece.substr(0, piece.find('\0'));
    if (!line.empty() && line.back() == '\n') line.pop_back();
    reading.lines.push_back(line);
    reading.lineNumbers.push_back(pieceLineNumber);
  }
  // Behind a Ctrl-Z, every line that holds more than blanks, from the one holding it on.
  const size_t ctrlZ = file.find(kCtrlZ);
  if (ctrlZ != std::string_view::npos) {
    int32_t lineNumber = 1 + static_cast<int32_t>(std::count(text.begin(), text.end(), '\n'));
    bool holdsText = false;
    for (const char byte : file.substr(ctrlZ + 1)) {
      if (byte == '\n') {
        if (holdsText) NoteOnce(reading.passedOver, lineNumber);
        holdsText = false;
        ++lineNumber;
      } else if (byte != ' ' && byte != '\t' && byte != '\r') {
        holdsText = true;
      }
    }
    if (holdsText) NoteOnce(reading.passedOver, lineNumber);
  }
  if (!setup.notePassedOver) reading.passedOver.clear();
  return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const ReaderSetup setup = DecodeSetup(input);
  const std::string_view file = input.Rest();
  const std::string path = WriteScratchFile("lines", file);
  const ModelReading expected =
      ModelRead(WithoutByteOrderMark(file, setup.skipByteOrderMark), setup);

  CLineReader reader(setup.commentChar);
  CSkippedLines passedOver;
  if (setup.notePassedOver) reader.NotePassedOverLinesIn(&passedOver);
  Require(reader.Open(path.c_str()) == 1, "Open fails on a readable file");
  CUtf8StreamCheck utf8;
  if (setup.checkUtf8) reader.CheckUtf8With(&utf8);
  bool linesAreUtf8 = true;
  if (setup.skipByteOrderMark) reader.SkipByteOrderMark();
  std::vector<char> buffer(static_cast<size_t>(setup.bufferSize));
  for (size_t i = 0; i < expected.lines.size(); ++i) {
    const char* got = reader.ReadLine(buffer.data(), setup.bufferSize);
    Require(got == buffer.data(), "ReadLine ended before the model did");
    Require(std::string(got) == expected.lines[i],
            "ReadLine handed out another line than the model");
    Require(reader.LineNumber() == expected.lineNumbers[i],
            "LineNumber gave another number than the model");
    linesAreUtf8 = linesAreUtf8 && IsValidUtf8(got);
  }
  Require(reader.ReadLine(buffer.data(), setup.bufferSize) == nullptr,
          "ReadLine handed out more lines than the model");
  Require(reader.ReadLine(buffer.data(), setup.bufferSize) == nullptr,
          "ReadLine went on after the end");
  Require(!reader.ReadFailed(), "a readable file ended on a read error");
  Require(!setup.checkUtf8 || !utf8.IsValidToTheEnd() || linesAreUtf8,
          "the UTF-8 check of the bytes read passed a line that is no UTF-8");
  Require(passedOver.Count() == static_cast<int32_t>(expected.passedOver.size()),
          "another number of lines was noted as passed over than the model's");
  Require(passedOver.First() == (expected.passedOver.empty() ? 0 : expected.passedOver[0]),
          "the first line noted as passed over is not the model's");
  reader.Close();
  return 0;
}
