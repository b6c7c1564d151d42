/*
 * Wraps POSIX descriptor calls in the NativeFile functions and turns a stat result into a
 * FileIdentity. Opening accepts regular files only and reports through its out parameters; the
 * descriptor it returns then serves the read and size calls until CloseNativeFile. A failed system
 * call leaves its reason in errno, which the error functions at the end read, so ask them before
 * another call overwrites it.
 */
#include "phrases/native_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "phrases/posix/file_status.h"
#include "phrases/posix/symbolic_links.h"

FileIdentity IdentityFromStatus(const struct stat& status) {
  FileIdentity identity;
  identity.exists = true;
  identity.device = status.st_dev;
  identity.inode = status.st_ino;
  identity.size = status.st_size;
  // The cast comes first so that the product is computed in 64 bits: 2 s and 5 ns give
  // 2,000,000,005.
  identity.modifiedNanoseconds =
      static_cast<int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
  return identity;
}

FileIdentity FileIdentity::OfPath(const char* path) {
  struct stat status;
  // Any failure of stat, not just a missing file, gives the default identity. Symbolic links are
  // followed, so the identity is that of the file reached.
  if (stat(path, &status) != 0) return {};
  return IdentityFromStatus(status);
}

const int kDiskFullError = ENOSPC;
const int kNoMemoryError = ENOMEM;

NativeFile OpenFileForReading(const char* path, OpenOutcome* outcome, FileIdentity* identity,
                              FileFailure* failure) {
  if (failure != nullptr) *failure = {};
  // Without O_NONBLOCK a FIFO would block the open until some program writes to it. The reads
  // of a regular file never wait, so the flag may stay.
  const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    // The stat below may overwrite errno, so the open's error is kept here and put back before
    // returning.
    const int error = errno;
    *outcome = error == ENOENT ? OpenOutcome::kMissing : OpenOutcome::kRefused;
    // `failure` is filled in only when a regular file is there but refused the open; for anything
    // else it stays empty and just the outcome tells.
    struct stat status;
    if (failure != nullptr && error != ENOENT && stat(path, &status) == 0 &&
        S_ISREG(status.st_mode)) {
      *failure = FileFailure::OfError(error);
    }
    errno = error;
    return kNoNativeFile;
  }
  struct stat status;
  // A device such as /dev/zero would hand out lines for ever.
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    *outcome = OpenOutcome::kNotRegularFile;
    return kNoNativeFile;
  }
  *identity = IdentityFromStatus(status);
  *outcome = OpenOutcome::kOpened;
  return descriptor;
}

FileFailure LinkNotToFollow(const char* path) {
  char target[PATH_MAX];
  // The other failures, such as a loop of links, are dropped here.
  const FileFailure links = FollowSymbolicLinks(path, target);
  return links.problem == FileProblem::kLinkNotFollowed ? links : FileFailure{};
}

int64_t ReadNativeFile(NativeFile file, void* buffer, size_t size) {
  for (;;) {
    // A signal that arrives before any byte is read gives EINTR, and the read starts over. The
    // count may be less than `size`; 0 is the end of the file.
    const ssize_t count = read(static_cast<int>(file), buffer, size);
    if (count >= 0 || errno != EINTR) return count;
  }
}

int64_t ReadNativeFileAt(NativeFile file, void* buffer, size_t size, int64_t offset) {
  for (;;) {
    const ssize_t count = pread(static_cast<int>(file), buffer, size, offset);
    if (count >= 0 || errno != EINTR) return count;
  }
}

int64_t WriteNativeFileAt(NativeFile file, const void* bytes, size_t length, int64_t offset) {
  for (;;) {
    // Fewer bytes than `length` may be written, so the caller must go on from `offset` plus the
    // count returned.
    const ssize_t written = pwrite(static_cast<int>(file), bytes, length, offset);
    if (written >= 0 || errno != EINTR) return written;
  }
}

int64_t NativeFileSize(NativeFile file) {
  struct stat status;
  return fstat(static_cast<int>(file), &status) == 0 ? status.st_size : -1;
}

void CloseNativeFile(NativeFile file) {
  close(static_cast<int>(file));
}

int LastSystemErrorNumber() {
  return errno;
}

void SetLastSystemErrorNumber(int error) {
  errno = error;
}

std::string LastSystemError() {
  return std::strerror(errno);
}

std::string SystemErrorText(int error) {
  return std::strerror(error);
}
