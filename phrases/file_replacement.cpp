#include "phrases/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kMaxLinkHops = 40;  // the kernel's own limit for one path
// The copy of the old contents is not hidden: should it be kept, the user must find it.
constexpr char kCopyPrefix[] = "tarnel-old-contents-";
constexpr mode_t kOwnerReadWrite = S_IRUSR | S_IWUSR;
constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any new file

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

// The process's umask, read without changing it (umask() would change it for every thread
// for a moment). Where it cannot be read, a new file is kept to its owner.
mode_t CurrentUmask() {
  FILE* status = std::fopen("/proc/self/status", "re");
  unsigned mask = 077;
  if (status == nullptr) return mask;
  char line[256];
  while (std::fgets(line, sizeof(line), status) != nullptr) {
    if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
  }
  std::fclose(status);
  return mask;
}

// Whether two descriptors are open on the same file.
bool SameFile(int first, int second) {
  struct stat one;
  struct stat other;
  return fstat(first, &one) == 0 && fstat(second, &other) == 0 && one.st_dev == other.st_dev &&
         one.st_ino == other.st_ino;
}

}  // namespace

CFileReplacement::~CFileReplacement() {
  if (m_route == Route::kInPlace && m_targetChanged) RestoreFromCopy();
  // The temporary files are removed while their directory is still open.
  m_newFile.Remove();
  m_copy.Remove();
  if (m_target >= 0) close(m_target);
  if (m_directory >= 0) close(m_directory);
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

bool CFileReplacement::OpenDirectory() {
  const size_t prefix = DirectoryPrefixLength(m_targetPath);
  m_name = m_targetPath + prefix;
  if (*m_name == '\0') return false;
  char directory[PATH_MAX];
  std::snprintf(directory, sizeof(directory), "%.*s", static_cast<int>(prefix), m_targetPath);
  m_directory = open(prefix == 0 ? "." : directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return m_directory >= 0;
}

bool CFileReplacement::Begin(const char* path) {
  if (path[0] == '\0' || !ResolveTarget(path) || !OpenDirectory()) return false;
  // Opening for writing, without truncating, asks the kernel whether the file may be
  // written: permission bits, ACLs, immutable files and read-only mounts all answer here.
  m_target = openat(m_directory, m_name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (m_target < 0 && errno != ENOENT) return false;
  if (m_target >= 0) {
    struct stat status;
    if (fstat(m_target, &status) != 0 || !S_ISREG(status.st_mode) || !m_attributes.Read(m_target)) {
      return false;
    }
  }
  CTemporaryFile::RemoveStale(m_directory);
  // Renaming a new file over one of several names would leave the others with the old text.
  return m_target >= 0 && m_attributes.LinkCount() > 1 ? BeginInPlace() : BeginReplacing();
}

mode_t CFileReplacement::CreationMode() const {
  return m_target < 0 ? kOwnerReadWrite : kOwnerReadWrite & m_attributes.Mode();
}

bool CFileReplacement::BeginReplacing() {
  if (!m_newFile.Create(m_directory, CreationMode())) return false;
  if (m_target >= 0 && !m_attributes.ApplyOwner(m_newFile.Descriptor())) {
    // Only a privileged process may give a file away; any other saver of a file it does not
    // own (or whose group it is not in) writes it in place, so owner and group stay.
    if (errno != EPERM) return false;
    m_newFile.Remove();
    return BeginInPlace();
  }
  m_route = Route::kReplacing;
  return m_writer.Start(m_newFile.Descriptor());
}

bool CFileReplacement::BeginInPlace() {
  // The old contents must be read for the copy.
  const int target =
      openat(m_directory, m_name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  const bool same = target >= 0 && SameFile(target, m_target);
  if (target >= 0) close(same ? m_target : target);
  if (!same) return false;
  m_target = target;
  // The copy gets its lasting name only once it is whole and on disk.
  if (!m_copy.Create(m_directory, CreationMode()) || !CopyContents(m_target, m_copy.Descriptor()) ||
      fsync(m_copy.Descriptor()) != 0 || !m_copy.Rename(kCopyPrefix) || !SyncDirectory()) {
    m_copy.Remove();
    return false;
  }
  m_route = Route::kInPlace;
  m_targetChanged = true;
  if (ftruncate(m_target, 0) != 0) {
    RestoreFromCopy();
    return false;
  }
  m_writer.Start(m_target);
  return true;
}

bool CFileReplacement::Commit() {
  const bool committed = m_route == Route::kInPlace ? CommitInPlace() : CommitReplacing();
  m_route = Route::kNone;
  return committed;
}

bool CFileReplacement::CommitReplacing() {
  const int file = m_newFile.Descriptor();
  // The permission bits come last, once nothing more is written, so the file is never more
  // open than its owner alone or the old file.
  const bool replaced = m_writer.Flush() &&
                        (m_target < 0 ? fchmod(file, kNewFileMode & ~CurrentUmask()) == 0
                                      : m_attributes.ApplyRest(file)) &&
                        fsync(file) == 0 && m_newFile.Replace(m_name);
  if (!replaced) {
    m_newFile.Remove();
    return false;
  }
  return SyncDirectory();
}

bool CFileReplacement::CommitInPlace() {
  if (!m_writer.Flush() || fsync(m_target) != 0) {
    RestoreFromCopy();
    return false;
  }
  m_targetChanged = false;
  // A copy that cannot be removed only costs room: the new contents are in place and synced.
  m_copy.Remove();
  return true;
}

bool CFileReplacement::CopyContents(int from, int to) {
  m_writer.Start(to);
  char chunk[64 * 1024];
  for (off_t offset = 0;;) {
    const ssize_t got = pread(from, chunk, sizeof(chunk), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return m_writer.Flush();
    if (!m_writer.Write(chunk, static_cast<size_t>(got))) return false;
    offset += got;
  }
}

void CFileReplacement::RestoreFromCopy() {
  m_targetChanged = false;
  if (ftruncate(m_target, 0) == 0 && CopyContents(m_copy.Descriptor(), m_target) &&
      fsync(m_target) == 0) {
    m_copy.Remove();
    return;
  }
  // The user must be told where the old contents are.
  std::snprintf(m_keptCopyPath, sizeof(m_keptCopyPath), "%.*s%s",
                static_cast<int>(m_name - m_targetPath), m_targetPath, m_copy.Name());
  m_copy.Keep();
}

bool CFileReplacement::SyncDirectory() const {
  // Some file systems cannot sync a directory; there the rename is as durable as it gets.
  return fsync(m_directory) == 0 || errno == EINVAL;
}
