#include "cli/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cli {

namespace {

// An open descriptor of the regular file at `path`, or -1 with `error` (and errno) set.
int OpenRegularFile(const std::string& path, std::string* error) {
  // Without O_NONBLOCK opening a FIFO would wait for a writer.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    *error = std::string("cannot open: ") + std::strerror(errno);
    return -1;
  }
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    *error = "is not a regular file";
    close(descriptor);
    errno = EINVAL;
    return -1;
  }
  return descriptor;
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::string* bytes, std::string* error) {
  const int descriptor = OpenRegularFile(path, error);
  if (descriptor < 0) return false;
  bytes->clear();
  struct stat status;
  if (fstat(descriptor, &status) == 0) bytes->reserve(static_cast<size_t>(status.st_size));
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t got = read(descriptor, chunk, sizeof(chunk));
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      *error = std::string("cannot read: ") + std::strerror(errno);
      close(descriptor);
      return false;
    }
    bytes->append(chunk, static_cast<size_t>(got));
  }
  close(descriptor);
  return true;
}

bool CanReadFile(const std::string& path, bool* missing, std::string* error) {
  error->clear();
  const int descriptor = OpenRegularFile(path, error);
  *missing = descriptor < 0 && errno == ENOENT;
  if (descriptor < 0) return false;
  close(descriptor);
  return true;
}

}  // namespace cli
