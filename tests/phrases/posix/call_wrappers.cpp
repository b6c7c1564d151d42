/*
 * Stands between the phrase library and the C library's file calls, so that tests can make a
 * chosen call fail and see the permission bits of new files. Each wrapper first asks ArmedFailure
 * about its own call, and either returns -1 without making the real call or passes its arguments
 * on unchanged. The openat wrapper also reports descriptors from creating opens to the
 * CreatedFileModes object that is currently registered, if there is one.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdarg>

#include "call_faults.h"

namespace {
// Not owned: the constructor sets it and the destructor clears it, so one recorder at a time is
// served.
CreatedFileModes* g_createdFileModes = nullptr;
}  // namespace

CreatedFileModes::CreatedFileModes() {
  g_createdFileModes = this;
}

CreatedFileModes::~CreatedFileModes() {
  g_createdFileModes = nullptr;
}

void CreatedFileModes::Note(int descriptor) {
  struct stat status;
  // Asking the descriptor also works for an O_TMPFILE file, which has no path. The mask drops the
  // file type: 0100600 is noted as 0600. If fstat fails, nothing is added.
  if (fstat(descriptor, &status) == 0) m_modes.push_back(status.st_mode & 07777);
}

extern "C" {
// The linker's --wrap option binds these names to the wrapped functions, which needs the unmangled
// names of extern "C".
int __real_fsync(int descriptor);
ssize_t __real_read(int descriptor, void* buffer, size_t size);
ssize_t __real_pread(int descriptor, void* buffer, size_t size, off_t offset);
ssize_t __real_pwrite(int descriptor, const void* bytes, size_t size, off_t offset);
int __real_ftruncate(int descriptor, off_t length);
int __real_fchmod(int descriptor, mode_t mode);
int __real_linkat(int fromDirectory, const char* from, int toDirectory, const char* to, int flags);
int __real_renameat(int fromDirectory, const char* from, int toDirectory, const char* to);
int __real_openat(int directory, const char* path, int flags, ...);

int __wrap_fsync(int descriptor) {
  return ArmedFailure(FaultyCall::kFsync) ? -1 : __real_fsync(descriptor);
}

ssize_t __wrap_read(int descriptor, void* buffer, size_t size) {
  return ArmedFailure(FaultyCall::kRead) ? -1 : __real_read(descriptor, buffer, size);
}

ssize_t __wrap_pread(int descriptor, void* buffer, size_t size, off_t offset) {
  return ArmedFailure(FaultyCall::kPread) ? -1 : __real_pread(descriptor, buffer, size, offset);
}

ssize_t __wrap_pwrite(int descriptor, const void* bytes, size_t size, off_t offset) {
  return ArmedFailure(FaultyCall::kPwrite) ? -1 : __real_pwrite(descriptor, bytes, size, offset);
}

int __wrap_ftruncate(int descriptor, off_t length) {
  return ArmedFailure(FaultyCall::kFtruncate) ? -1 : __real_ftruncate(descriptor, length);
}

int __wrap_fchmod(int descriptor, mode_t mode) {
  return ArmedFailure(FaultyCall::kFchmod) ? -1 : __real_fchmod(descriptor, mode);
}

int __wrap_linkat(int fromDirectory, const char* from, int toDirectory, const char* to, int flags) {
  return ArmedFailure(FaultyCall::kLinkat)
             ? -1
             : __real_linkat(fromDirectory, from, toDirectory, to, flags);
}

int __wrap_renameat(int fromDirectory, const char* from, int toDirectory, const char* to) {
  return ArmedFailure(FaultyCall::kRenameat)
             ? -1
             : __real_renameat(fromDirectory, from, toDirectory, to);
}

int __wrap_openat(int directory, const char* path, int flags, ...) {
  mode_t mode = 0;
  // O_TMPFILE includes the O_DIRECTORY bit, so a plain nonzero test would also match the opening
  // of a directory.
  const bool creates = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
  if (creates) {
    va_list arguments;
    va_start(arguments, flags);
    // Read only for creating opens, because other callers may pass no fourth argument.
    mode = static_cast<mode_t>(va_arg(arguments, int));
    va_end(arguments);
  }
  // The flag test comes first, so ordinary opens never consult the fault.
  if ((flags & O_TMPFILE) == O_TMPFILE && ArmedFailure(FaultyCall::kUnnamedOpen)) return -1;
  const int descriptor = __real_openat(directory, path, flags, mode);
  if (creates && descriptor >= 0 && g_createdFileModes != nullptr) {
    g_createdFileModes->Note(descriptor);
  }
  return descriptor;
}
}
