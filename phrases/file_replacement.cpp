#include "phrases/file_replacement.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

namespace {

constexpr int kMaxLinkHops = 40;  // the kernel's own limit for one path
// A stale temporary file left by a crash only costs one more attempt with another name.
constexpr int kMaxNameAttempts = 100;

// Length of the directory part of `path`, its last "/" included; 0 for a bare file name.
size_t DirectoryPrefixLength(const char* path) {
  size_t prefix = 0;
  for (size_t i = 0; path[i] != '\0'; ++i) {
    if (path[i] == '/') prefix = i + 1;
  }
  return prefix;
}

bool CopyPath(char* destination, const char* source) {
  const int length = std::snprintf(destination, PATH_MAX, "%s", source);
  return length >= 0 && length < PATH_MAX;
}

// Random where the kernel can give it; otherwise time and process, distinct for every call.
uint64_t UniqueNumber() {
  static uint64_t s_calls = 0;
  uint64_t value = 0;
  if (getrandom(&value, sizeof(value), GRND_NONBLOCK) != static_cast<ssize_t>(sizeof(value))) {
    value = static_cast<uint64_t>(std::time(nullptr)) ^ (static_cast<uint64_t>(getpid()) << 32);
  }
  return value + ++s_calls;
}

}  // namespace

CFileReplacement::~CFileReplacement() {
  if (m_stream != nullptr) std::fclose(m_stream);
  RemoveTemporary();
}

bool CFileReplacement::ResolveTarget(const char* path) {
  if (!CopyPath(m_targetPath, path)) return false;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat status;
    if (lstat(m_targetPath, &status) != 0) return errno == ENOENT;  // a new file
    if (!S_ISLNK(status.st_mode)) return true;
    char link[PATH_MAX];
    const ssize_t length = readlink(m_targetPath, link, sizeof(link));
    if (length <= 0 || length == static_cast<ssize_t>(sizeof(link))) return false;
    link[length] = '\0';
    if (link[0] == '/') {
      if (!CopyPath(m_targetPath, link)) return false;
    } else {
      // A relative link is relative to the directory that holds it.
      const size_t prefix = DirectoryPrefixLength(m_targetPath);
      if (prefix + static_cast<size_t>(length) >= sizeof(m_targetPath)) return false;
      std::snprintf(m_targetPath + prefix, sizeof(m_targetPath) - prefix, "%s", link);
    }
  }
  return false;
}

bool CFileReplacement::Begin(const char* path) {
  if (path[0] == '\0' || !ResolveTarget(path)) return false;
  // Opening for writing, without truncating, asks the kernel whether the file may be
  // written: permission bits, immutable files and read-only mounts all answer here.
  const int probe = open(m_targetPath, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (probe < 0) return errno == ENOENT && CreateTemporary(false, 0);
  struct stat status;
  const bool regular = fstat(probe, &status) == 0 && S_ISREG(status.st_mode);
  close(probe);
  return regular && CreateTemporary(true, status.st_mode & 07777);
}

bool CFileReplacement::CreateTemporary(bool keepMode, unsigned mode) {
  const size_t prefix = DirectoryPrefixLength(m_targetPath);
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    // Hidden, beside the target so that the rename stays within one file system.
    const int length = std::snprintf(m_temporaryPath, sizeof(m_temporaryPath), "%.*s.%s.%016llx",
                                     static_cast<int>(prefix), m_targetPath, m_targetPath + prefix,
                                     static_cast<unsigned long long>(UniqueNumber()));
    if (length < 0 || length >= static_cast<int>(sizeof(m_temporaryPath))) break;
    // A new file gets 0666 less the umask from the kernel, as any newly created file does.
    const int descriptor =
        open(m_temporaryPath, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (descriptor < 0) {
      if (errno == EEXIST) continue;
      break;
    }
    if ((keepMode && fchmod(descriptor, mode) != 0) ||
        (m_stream = fdopen(descriptor, "wb")) == nullptr) {
      close(descriptor);
      RemoveTemporary();
      return false;
    }
    return true;
  }
  m_temporaryPath[0] = '\0';
  return false;
}

bool CFileReplacement::Commit() {
  const bool flushed =
      std::fflush(m_stream) == 0 && !std::ferror(m_stream) && fsync(fileno(m_stream)) == 0;
  const bool closed = std::fclose(m_stream) == 0;
  m_stream = nullptr;
  if (!flushed || !closed || std::rename(m_temporaryPath, m_targetPath) != 0) {
    RemoveTemporary();
    return false;
  }
  m_temporaryPath[0] = '\0';
  return SyncDirectory();
}

bool CFileReplacement::SyncDirectory() const {
  const size_t prefix = DirectoryPrefixLength(m_targetPath);
  char directory[PATH_MAX];
  std::snprintf(directory, sizeof(directory), "%.*s", static_cast<int>(prefix), m_targetPath);
  const int descriptor = open(prefix == 0 ? "." : directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  // Some file systems cannot sync a directory; there the rename is as durable as it gets.
  const bool synced = fsync(descriptor) == 0 || errno == EINVAL;
  close(descriptor);
  return synced;
}

void CFileReplacement::RemoveTemporary() {
  if (m_temporaryPath[0] == '\0') return;
  unlink(m_temporaryPath);
  m_temporaryPath[0] = '\0';
}
