#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstring>

// Collects bytes in a buffer of its own and writes them to a file descriptor in large pieces,
// from a chosen offset on. The first failed write sticks: later bytes are dropped and Flush
// reports it.
class CDescriptorWriter {
 public:
  CDescriptorWriter() = default;
  CDescriptorWriter(const CDescriptorWriter&) = delete;
  CDescriptorWriter& operator=(const CDescriptorWriter&) = delete;

  // Writes to `descriptor` from `offset` on, forgetting earlier bytes and failures.
  void Start(int descriptor, off_t offset = 0);
  // False once a write has failed.
  bool Write(const void* bytes, size_t length) {
    if (length <= kBufferSize - m_used) {
      std::memcpy(m_buffer + m_used, bytes, length);
      m_used += length;
      return true;
    }
    return WriteThrough(bytes, length);
  }
  // Writes what is buffered; true when every byte since Start reached the file.
  bool Flush();

 private:
  // Large enough that the system calls cost little beside copying the bytes; a Save
  // keeps it on the stack.
  static constexpr size_t kBufferSize = 64 * 1024;

  bool WriteThrough(const void* bytes, size_t length);
  bool WriteAll(const char* bytes, size_t length);

  int m_descriptor = -1;
  off_t m_offset = 0;  // where the buffer's first byte goes
  size_t m_used = 0;
  bool m_failed = false;
  char m_buffer[kBufferSize];
};
