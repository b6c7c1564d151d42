#include "phrases/descriptor_writer.h"

#include <unistd.h>

#include <cerrno>

#include "container/allocation.h"

CDescriptorWriter::CDescriptorWriter()
    : m_buffer(static_cast<char*>(allocation::AllocateStorage(kBufferSize))) {}

CDescriptorWriter::~CDescriptorWriter() {
  allocation::ReleaseStorage(m_buffer);
}

bool CDescriptorWriter::Start(int descriptor, off_t offset) {
  m_descriptor = descriptor;
  m_offset = offset;
  m_failed = m_buffer == nullptr;
  m_error = m_failed ? ENOMEM : 0;
  // Without a buffer, every write finds it full and fails at flushing.
  m_used = m_failed ? kBufferSize : 0;
  return !m_failed;
}

bool CDescriptorWriter::WriteThrough(const void* bytes, size_t length) {
  if (!Flush()) return false;
  if (length < kBufferSize) {
    std::memcpy(m_buffer, bytes, length);
    m_used = length;
    return true;
  }
  return WriteAll(static_cast<const char*>(bytes), length);
}

bool CDescriptorWriter::Flush() {
  if (m_failed) return false;
  const bool written = WriteAll(m_buffer, m_used);
  m_used = 0;
  return written;
}

bool CDescriptorWriter::WriteContentsOf(int from) {
  char chunk[64 * 1024];
  for (off_t offset = 0;;) {
    const ssize_t got = pread(from, chunk, sizeof(chunk), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0 || !Write(chunk, static_cast<size_t>(got))) break;
    offset += got;
  }
  if (Flush()) return true;
  errno = m_error;
  return false;
}

bool CDescriptorWriter::WriteAll(const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t written = pwrite(m_descriptor, bytes, length, m_offset);
    if (written < 0 && errno == EINTR) continue;
    // A write that takes nothing would take nothing again: the disk is full.
    if (written <= 0) {
      m_failed = true;
      m_error = written < 0 ? errno : ENOSPC;
      return false;
    }
    bytes += written;
    length -= static_cast<size_t>(written);
    m_offset += written;
  }
  return true;
}
