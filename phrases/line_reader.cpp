#include "phrases/line_reader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "phrases/utf8.h"

namespace {
// The first LF, CR or Ctrl-Z in [begin, end), or end: the bytes before it copy unchanged. Each
// byte is looked for over what is left after the one before, with the library's fast search.
const char* FindTranslatedByte(const char* begin, const char* end) {
  for (const int wanted : {int{'\n'}, int{'\r'}, int{CLineReader::kEndOfInput}}) {
    const void* found = std::memchr(begin, wanted, static_cast<size_t>(end - begin));
    if (found != nullptr) end = static_cast<const char*>(found);
  }
  return end;
}
}  // namespace

CLineReader::CLineReader(char commentChar) : m_commentChar(commentChar) {}

CLineReader::~CLineReader() {
  Close();
}

int CLineReader::Open(const char* path) {
  OpenOutcome outcome;
  m_file = OpenFileForReading(path, &outcome, &m_identity, &m_openFailure);
  if (m_file == kNoNativeFile) return 0;
  m_chunkNext = 0;
  m_chunkEnd = 0;
  m_inputEnded = false;
  m_readFailed = false;
  m_lineNumber = 0;
  m_lineEnded = true;
  m_utf8 = nullptr;
  return 1;
}

bool CLineReader::SkipByteOrderMark() {
  if (!Refill() || !std::string_view(m_chunk, m_chunkEnd).starts_with(kUtf8ByteOrderMark)) {
    return false;
  }
  m_chunkNext = kUtf8ByteOrderMark.size();
  return true;
}

bool CLineReader::Refill() {
  m_chunkNext = 0;
  m_chunkEnd = 0;
  while (!m_inputEnded) {
    const int64_t count = ReadNativeFile(m_file, m_chunk, sizeof(m_chunk));
    if (count > 0) {
      m_chunkEnd = static_cast<size_t>(count);
      if (m_utf8 != nullptr) m_utf8->Add(std::string_view(m_chunk, m_chunkEnd));
      return true;
    }
    m_readFailed = count < 0;
    m_inputEnded = true;
  }
  return false;
}

bool CLineReader::ReadRaw(char* buffer, int size) {
  const size_t limit = static_cast<size_t>(size) - 1;
  size_t length = 0;
  for (;;) {
    if (length == limit) {
      // A piece that fills the buffer before its line ends may end inside a character.
      if (m_utf8 != nullptr) m_utf8->GiveUp();
      break;
    }
    if (m_chunkNext == m_chunkEnd && !Refill()) break;
    const char* const run = m_chunk + m_chunkNext;
    const char* const runEnd = run + std::min(m_chunkEnd - m_chunkNext, limit - length);
    const char* const stop = FindTranslatedByte(run, runEnd);
    std::memcpy(buffer + length, run, static_cast<size_t>(stop - run));
    length += static_cast<size_t>(stop - run);
    m_chunkNext += static_cast<size_t>(stop - run);
    if (stop == runEnd) continue;
    if (*stop == kEndOfInput) {
      // Left in the chunk, so that every later read ends here too, unless the lines behind it
      // are to be noted: then the rest is read through, and the input is over.
      if (length == 0 && m_passedOver != nullptr) PassOverTheRest();
      break;
    }
    ++m_chunkNext;
    if (*stop == '\n') {
      buffer[length++] = '\n';
      break;
    }
    // A CR: one LF if a LF follows, even in the next chunk; an ordinary byte otherwise.
    if ((m_chunkNext < m_chunkEnd || Refill()) && m_chunk[m_chunkNext] == '\n') {
      ++m_chunkNext;
      buffer[length++] = '\n';
      break;
    }
    buffer[length++] = '\r';
  }
  buffer[length] = '\0';
  m_pieceLength = length;
  if (length == 0 || m_readFailed) return false;
  if (m_lineEnded) ++m_lineNumber;
  m_lineEnded = buffer[length - 1] == '\n';
  return true;
}

void CLineReader::PassOverTheRest() {
  ++m_chunkNext;  // the Ctrl-Z
  int32_t lineNumber = m_lineEnded ? m_lineNumber + 1 : m_lineNumber;
  bool holdsText = false;
  while (m_chunkNext < m_chunkEnd || Refill()) {
    const char byte = m_chunk[m_chunkNext++];
    if (byte == '\n') {
      if (holdsText) m_passedOver->Note(lineNumber);
      holdsText = false;
      ++lineNumber;
    } else if (byte != ' ' && byte != '\t' && byte != '\r') {
      holdsText = true;
    }
  }
  if (holdsText) m_passedOver->Note(lineNumber);
}

char* CLineReader::ReadLine(char* buffer, int size, size_t* length) {
  if (!ReadRaw(buffer, size)) return nullptr;
  if (m_commentChar != '\0') {
    while (buffer[0] == m_commentChar || buffer[0] == '\0') {
      if (m_passedOver != nullptr) m_passedOver->Note(m_lineNumber);
      if (!ReadRaw(buffer, size)) return nullptr;
    }
  }
  size_t seen = std::strlen(buffer);
  // A NUL inside the line hides the rest of it from the caller.
  if (seen < m_pieceLength && m_passedOver != nullptr) m_passedOver->Note(m_lineNumber);
  if (seen > 0 && buffer[seen - 1] == '\n') buffer[--seen] = '\0';
  if (length != nullptr) *length = seen;
  return buffer;
}

void CLineReader::Close() {
  if (m_file == kNoNativeFile) return;
  CloseNativeFile(m_file);
  m_file = kNoNativeFile;
}
