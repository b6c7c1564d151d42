#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "phrases/native_file.h"

// Collects bytes in a buffer of its own and writes them to an open file in large pieces,
// from a chosen offset on. The first failed write sticks: later bytes are dropped and Flush
// reports it.
class CDescriptorWriter {
 public:
  CDescriptorWriter();
  ~CDescriptorWriter();
  CDescriptorWriter(const CDescriptorWriter&) = delete;
  CDescriptorWriter& operator=(const CDescriptorWriter&) = delete;

  // Writes to `file` from `offset` on, forgetting earlier bytes and failures. False when
  // there was no memory for the buffer; every write then fails.
  bool Start(NativeFile file, int64_t offset = 0);
  // False once a write has failed.
  bool Write(const void* bytes, size_t length) {
    if (length <= kBufferSize - m_used) {
      std::memcpy(m_buffer + m_used, bytes, length);
      m_used += length;
      return true;
    }
    return WriteThrough(bytes, length);
  }
  // Room for `length` bytes (at most 1 MiB) after what is buffered, to be filled in place;
  // null once a write has failed.
  char* Reserve(size_t length) {
    return length <= kBufferSize - m_used ? m_buffer + m_used : ReserveAfterFlush();
  }
  // Takes the first `length` bytes of the room that Reserve gave.
  void Keep(size_t length) { m_used += length; }
  // Writes what is buffered; true when every byte since Start reached the file.
  bool Flush();
  // Writes the whole contents of the file open as `from`, read from its start, and flushes;
  // false on any failure, with the system's last error saying why.
  bool WriteContentsOf(NativeFile from);
  // Once a write has failed: the error number it failed with.
  int Error() const { return m_error; }

 private:
  // Large enough that the system calls cost little beside copying the bytes: the page cache
  // takes pieces of 1 MiB in about two thirds of the time it takes pieces of 64 KiB.
  static constexpr size_t kBufferSize = 1024 * 1024;

  char* ReserveAfterFlush() { return Flush() ? m_buffer : nullptr; }

  bool WriteThrough(const void* bytes, size_t length);
  bool WriteAll(const char* bytes, size_t length);

  NativeFile m_file = kNoNativeFile;
  int64_t m_offset = 0;  // where the buffer's first byte goes
  size_t m_used = 0;
  bool m_failed = false;
  int m_error = 0;
  char* m_buffer;  // kBufferSize bytes; null when memory ran out
};
