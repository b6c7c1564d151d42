#include "phrases/line_reader.h"

#include <sys/stat.h>

#include <cstring>

namespace {
constexpr int kEndOfInput = 0x1A;  // Ctrl-Z
constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
}  // namespace

CLineReader::CLineReader(char commentChar) : m_commentChar(commentChar) {}

CLineReader::~CLineReader() {
  Close();
}

int CLineReader::Open(const char* path) {
  // Binary mode: the reader translates line ends itself, the same on every system.
  m_file = std::fopen(path, "rb");
  if (m_file == nullptr) return 0;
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

bool CLineReader::ReadRaw(char* buffer, int size) {
  const int limit = size - 1;
  int length = 0;
  while (length < limit) {
    int c = getc_unlocked(m_file);
    if (c == EOF) break;
    if (c == kEndOfInput) {
      // Left in the stream, so that every later read ends here too.
      ungetc(c, m_file);
      break;
    }
    if (c == '\r') {
      const int next = getc_unlocked(m_file);
      if (next == '\n') {
        c = '\n';
      } else if (next != EOF) {
        ungetc(next, m_file);
      }
    }
    buffer[length++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buffer[length] = '\0';
  return length > 0 && !std::ferror(m_file);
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
