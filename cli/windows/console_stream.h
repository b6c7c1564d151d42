#pragma once

#include <windows.h>

#include <cstdio>
#include <string>
#include <thread>

// The stream to write a standard output to: `fallback` itself unless `handle` is a console,
// in which case a stream whose UTF-8 text a thread of its own passes to WriteConsoleW, so that
// every character shows whatever the console's code page.
class ConsoleStream {
 public:
  ConsoleStream(HANDLE handle, FILE* fallback);
  // Finishes the stream if that has not been done.
  ~ConsoleStream();

  ConsoleStream(const ConsoleStream&) = delete;
  ConsoleStream& operator=(const ConsoleStream&) = delete;

  FILE* Stream() const { return m_stream; }
  // Closes the stream and waits until the console has shown all that was written to it.
  void Finish();

 private:
  // Reads the pipe until it is closed and writes what comes, whole characters at a time.
  void Pass(int readEnd);

  HANDLE m_console;
  FILE* m_stream;
  bool m_toConsole = false;
  std::thread m_passer;
};

// The UTF-8 bytes of `pending` that form whole characters, as UTF-16, removed from it; the bytes
// of a character not yet complete stay in `pending`. A byte that can begin no character is
// shown as U+FFFD.
std::wstring TakeWholeCharacters(std::string* pending);
