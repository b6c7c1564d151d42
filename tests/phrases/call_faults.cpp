#include "call_faults.h"

#include <sys/types.h>

#include <cerrno>
#include <cstdio>

namespace {
CallFault* g_armed = nullptr;

bool ArmedFailure(FaultyCall call) {
  return g_armed != nullptr && g_armed->ShouldFail(call);
}
}  // namespace

CallFault::CallFault(FaultyCall call, int nth, int error)
    : m_call(call), m_remaining(nth), m_error(error) {
  g_armed = this;
}

CallFault::~CallFault() {
  g_armed = nullptr;
}

bool CallFault::ShouldFail(FaultyCall call) {
  if (call != m_call || m_remaining == 0 || --m_remaining != 0) return false;
  m_reached = true;
  errno = m_error;
  return true;
}

extern "C" int __real_fsync(int descriptor);
extern "C" int __real_rename(const char* from, const char* to);
extern "C" int __real_fclose(FILE* stream);
extern "C" ssize_t __real_read(int descriptor, void* buffer, size_t size);

extern "C" int __wrap_fsync(int descriptor) {
  return ArmedFailure(FaultyCall::kFsync) ? -1 : __real_fsync(descriptor);
}

extern "C" int __wrap_rename(const char* from, const char* to) {
  return ArmedFailure(FaultyCall::kRename) ? -1 : __real_rename(from, to);
}

// A failing close still releases the stream, as the real one does on an error.
extern "C" int __wrap_fclose(FILE* stream) {
  if (!ArmedFailure(FaultyCall::kFclose)) return __real_fclose(stream);
  const int error = errno;
  __real_fclose(stream);
  errno = error;
  return EOF;
}

extern "C" ssize_t __wrap_read(int descriptor, void* buffer, size_t size) {
  return ArmedFailure(FaultyCall::kRead) ? -1 : __real_read(descriptor, buffer, size);
}
