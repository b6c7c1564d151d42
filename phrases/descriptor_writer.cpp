/*
 * Small writes gather in one buffer, which goes out at m_offset when the next bytes do not fit or
 * on Flush. The first failure sets m_failed and m_error, which stay until the next Start.
 */
#include "phrases/descriptor_writer.h"

#include "container/allocation.h"

CDescriptorWriter::CDescriptorWriter()
    : m_buffer(static_cast<char*>(allocation::AllocateStorage(kBufferSize))) {}

CDescriptorWriter::~CDescriptorWriter() {
  allocation::ReleaseStorage(m_buffer);
}

bool CDescriptorWriter::Start(NativeFile file, int64_t offset) {
  m_file = file;
  m_offset = offset;
  m_failed = m_buffer == nullptr;
  m_error = m_failed ? kNoMemoryError : 0;
  // Without a buffer, every write finds it full and fails at flushing.
  m_used = m_failed ? kBufferSize : 0;
  return !m_failed;
}

bool CDescriptorWriter::WriteThrough(const void* bytes, size_t length) {
  // The buffered bytes precede these in the file, so they go first: with 1,048,000 buffered, 1,000
  // more exceed the 576 left and start the emptied buffer.
  if (!Flush()) return false;
  if (length < kBufferSize) {
    std::memcpy(m_buffer, bytes, length);
    m_used = length;
    return true;
  }
  return WriteAll(static_cast<const char*>(bytes), length);
}

bool CDescriptorWriter::Flush() {
  // Also keeps a null buffer, which Start marks as failed, from being written.
  if (m_failed) return false;
  const bool written = WriteAll(m_buffer, m_used);
  m_used = 0;
  return written;
}

bool CDescriptorWriter::WriteContentsOf(NativeFile from) {
  char chunk[64 * 1024];
  for (int64_t offset = 0;;) {
    const int64_t got = ReadNativeFileAt(from, chunk, sizeof(chunk), offset);
    if (got < 0) return false;
    if (got == 0 || !Write(chunk, static_cast<size_t>(got))) break;
    offset += got;
  }
  if (Flush()) return true;
  // The failed write may lie several calls back, so its saved number is put back as the system's
  // last error.
  SetLastSystemErrorNumber(m_error);
  return false;
}

bool CDescriptorWriter::WriteAll(const char* bytes, size_t length) {
  while (length > 0) {
    const int64_t written = WriteNativeFileAt(m_file, bytes, length, m_offset);
    // A write that takes nothing would take nothing again: the disk is full.
    if (written <= 0) {
      m_failed = true;
      m_error = written < 0 ? LastSystemErrorNumber() : kDiskFullError;
      return false;
    }
    // A write may take only part: 600 of 1,000 bytes leaves 400 for the next round, 600 further
    // on.
    bytes += written;
    length -= static_cast<size_t>(written);
    m_offset += written;
  }
  return true;
}
