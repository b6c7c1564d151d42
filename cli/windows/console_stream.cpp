/*
 * Carries UTF-8 text written to a FILE through a pipe to a thread that converts it to UTF-16 for
 * the console. The constructor keeps the fallback stream when the handle is no console or the pipe
 * cannot be set up. Finish ends the thread by closing the write end, and the destructor calls it
 * too.
 */
#include "cli/windows/console_stream.h"

#include <fcntl.h>
#include <io.h>

#include "phrases/windows/wide_text.h"

namespace {

constexpr unsigned kPipeBytes = 64 * 1024;

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

// The number of bytes that a UTF-8 lead byte announces; 1 for any other byte.
size_t AnnouncedLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  return 1;
}

}  // namespace

std::wstring TakeWholeCharacters(std::string* pending) {
  // Only the last three bytes can belong to a character that is still coming.
  size_t whole = pending->size();
  for (size_t back = 1; back <= 3 && back <= pending->size(); ++back) {
    const auto byte = static_cast<unsigned char>((*pending)[pending->size() - back]);
    if ((byte & 0xC0) == 0x80) continue;
    // With "a" and the bytes E2 82 pending, back is 2 and E2 announces 3, so whole becomes 1 and
    // both bytes wait for the third.
    if (AnnouncedLength(byte) > back) whole = pending->size() - back;
    break;
  }
  const std::wstring text = WideFromUtf8(std::string_view(*pending).substr(0, whole));
  pending->erase(0, whole);
  return text;
}

ConsoleStream::ConsoleStream(HANDLE handle, FILE* fallback)
    : m_console(handle), m_stream(fallback) {
  int ends[2];
  if (!IsConsole(handle) || _pipe(ends, kPipeBytes, _O_BINARY) != 0) return;
  FILE* stream = _fdopen(ends[1], "wb");
  if (stream == nullptr) {
    _close(ends[0]);
    _close(ends[1]);
    return;
  }
  m_stream = stream;
  m_toConsole = true;
  // From here on the thread owns the read end, which Pass closes when it is done.
  m_passer = std::thread([this, readEnd = ends[0]] { Pass(readEnd); });
}

ConsoleStream::~ConsoleStream() {
  Finish();
}

void ConsoleStream::Finish() {
  if (!m_toConsole) return;
  // Closing flushes the buffered text and ends the pipe, so _read returns 0 once it is drained;
  // joining first would wait forever.
  std::fclose(m_stream);
  m_passer.join();
  // Makes a later call, such as the destructor's, do nothing.
  m_toConsole = false;
}

void ConsoleStream::Pass(int readEnd) {
  std::string pending;
  char chunk[4096];
  for (;;) {
    const int got = _read(readEnd, chunk, sizeof(chunk));
    if (got <= 0) break;
    pending.append(chunk, static_cast<size_t>(got));
    const std::wstring text = TakeWholeCharacters(&pending);
    DWORD written = 0;
    if (!text.empty()) {
      WriteConsoleW(m_console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
  }
  // A character cut off at the end shows as what it is: a stray byte.
  const std::wstring rest = WideFromUtf8(pending);
  DWORD written = 0;
  if (!rest.empty())
    WriteConsoleW(m_console, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr);
  _close(readEnd);
}
