#include "phrases/line_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace {
constexpr int kEndOfInput = 0x1A;  // Ctrl-Z
constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

// The first LF, CR or Ctrl-Z in [begin, end), or end: the bytes before it copy unchanged. Each
// byte is looked for over what is left after the one before, with the library's fast search.
const char* FindTranslatedByte(const char* begin, const char* end) {
  for (const int wanted : {int{'\n'}, int{'\r'}, kEndOfInput}) {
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
  // Binary mode: the reader translates line ends itself, the same on every system.
  m_file = std::fopen(path, "rb");
  if (m_file == nullptr) return 0;
  m_chunkNext = 0;
  m_chunkEnd = 0;
  m_readFailed = false;
  struct stat status;
  if (fstat(fileno(m_file), &status) != 0 || S_ISDIR(status.st_mode)) {
    Close();
    return 0;
  }
  return 1;
}

void CLineReader::SkipByteOrderMark() {
  // Only a stream that can be rewound can give back what is not a mark.
  const long start = std::ftell(m_file);
  if (start < 0) return;
  unsigned char head[sizeof(kByteOrderMark)];
  if (std::fread(head, 1, sizeof(head), m_file) == sizeof(head) &&
      std::memcmp(head, kByteOrderMark, sizeof(head)) == 0) {
    return;
  }
  std::fseek(m_file, start, SEEK_SET);
}

bool CLineReader::Refill() {
  m_chunkNext = 0;
  m_chunkEnd = std::fread(m_chunk, 1, sizeof(m_chunk), m_file);
  if (m_chunkEnd > 0) return true;
  if (std::ferror(m_file)) m_readFailed = true;
  return false;
}

bool CLineReader::ReadRaw(char* buffer, int size) {
  const size_t limit = static_cast<size_t>(size) - 1;
  size_t length = 0;
  while (length < limit) {
    if (m_chunkNext == m_chunkEnd && !Refill()) break;
    const char* const run = m_chunk + m_chunkNext;
    const char* const runEnd = run + std::min(m_chunkEnd - m_chunkNext, limit - length);
    const char* const stop = FindTranslatedByte(run, runEnd);
    std::memcpy(buffer + length, run, static_cast<size_t>(stop - run));
    length += static_cast<size_t>(stop - run);
    m_chunkNext += static_cast<size_t>(stop - run);
    if (stop == runEnd) continue;
    if (*stop == kEndOfInput) break;  // Left in the chunk, so that every later read ends here too.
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
  return length > 0 && !m_readFailed;
}

char* CLineReader::ReadLine(char* buffer, int size) {
  if (!ReadRaw(buffer, size)) return nullptr;
  if (m_commentChar != '\0') {
    while (buffer[0] == m_commentChar || buffer[0] == '\0') {
      if (!ReadRaw(buffer, size)) return nullptr;
    }
  }
  const size_t length = std::strlen(buffer);
  if (length > 0 && buffer[length - 1] == '\n') buffer[length - 1] = '\0';
  return buffer;
}

void CLineReader::Close() {
  if (m_file == nullptr) return;
  std::fclose(m_file);
  m_file = nullptr;
}
