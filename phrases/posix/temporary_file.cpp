#include "phrases/posix/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Short, so that a target whose name is near the 255-byte limit still saves; hidden, and
// of a form that RemoveStale recognises.
constexpr char kTemporaryPrefix[] = ".tarnel-save-";
constexpr size_t kHexDigits = 16;
// A name taken by a live file costs one more attempt with another name.
constexpr int kMaxNameAttempts = 100;

// Random where the kernel can give it; otherwise time and process, distinct for every call.
uint64_t UniqueNumber() {
  static uint64_t s_calls = 0;
  uint64_t value = 0;
  if (getrandom(&value, sizeof(value), GRND_NONBLOCK) != static_cast<ssize_t>(sizeof(value))) {
    value = static_cast<uint64_t>(std::time(nullptr)) ^ (static_cast<uint64_t>(getpid()) << 32);
  }
  return value + ++s_calls;
}

void MakeName(char* name, size_t size, const char* prefix) {
  std::snprintf(name, size, "%s%016llx", prefix, static_cast<unsigned long long>(UniqueNumber()));
}

bool IsTemporaryName(const char* name) {
  constexpr size_t kPrefixLength = sizeof(kTemporaryPrefix) - 1;
  if (std::strncmp(name, kTemporaryPrefix, kPrefixLength) != 0) return false;
  if (std::strlen(name) != kPrefixLength + kHexDigits) return false;
  for (const char* digit = name + kPrefixLength; *digit != '\0'; ++digit) {
    if (!((*digit >= '0' && *digit <= '9') || (*digit >= 'a' && *digit <= 'f'))) return false;
  }
  return true;
}

// Whether `name` in `directory` is still the file open as `descriptor`. `flags` are those of
// fstatat.
bool NameLeadsTo(int directory, const char* name, int descriptor, int flags = AT_SYMLINK_NOFOLLOW) {
  struct stat named;
  struct stat open;
  return fstatat(directory, name, &named, flags) == 0 && fstat(descriptor, &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// The path under which the kernel lets anyone link an open file that has no name.
void DescriptorPath(int descriptor, char* path, size_t size) {
  std::snprintf(path, size, "/proc/self/fd/%d", descriptor);
}

}  // namespace

CTemporaryFile::~CTemporaryFile() {
  Remove();
}

bool CTemporaryFile::Create(int directory, mode_t mode) {
  m_directory = directory;
  switch (CreateUnnamed(mode)) {
    case Creation::kCreated:
      return true;
    case Creation::kUnsupported:
      return CreateNamed(mode);
    case Creation::kFailed:
      break;
  }
  return false;
}

CTemporaryFile::Creation CTemporaryFile::CreateUnnamed(mode_t mode) {
  m_descriptor = openat(m_directory, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
  if (m_descriptor < 0) {
    // Only a file system without unnamed files falls back to a named one; a full disk or a
    // directory that may not be written in fails here.
    return errno == EOPNOTSUPP || errno == EISDIR ? Creation::kUnsupported : Creation::kFailed;
  }
  // Linking it later needs its path under /proc; without that it cannot be linked.
  char path[64];
  DescriptorPath(m_descriptor, path, sizeof(path));
  if (!NameLeadsTo(AT_FDCWD, path, m_descriptor, 0)) {
    Close();
    return Creation::kUnsupported;
  }
  // Taken now, the lock covers the name the file gets later.
  Lock();
  return Creation::kCreated;
}

bool CTemporaryFile::CreateNamed(mode_t mode) {
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    MakeName(m_name, sizeof(m_name), kTemporaryPrefix);
    m_descriptor = openat(m_directory, m_name,
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
    if (m_descriptor < 0) {
      m_name[0] = '\0';
      if (errno == EEXIST) continue;
      return false;
    }
    // Between the creation and the lock another Save may have taken the file for a stale
    // one and removed it; then the name no longer leads here and another one is tried.
    Lock();
    if (NameLeadsTo(m_directory, m_name, m_descriptor)) return true;
    Close();
    m_name[0] = '\0';
  }
  return false;
}

void CTemporaryFile::Lock() const {
  // Where the file system has no locks, RemoveStale cannot take one either and leaves the
  // file alone, so the Save goes on without.
  while (flock(m_descriptor, LOCK_EX) != 0 && errno == EINTR) {
  }
}

bool CTemporaryFile::Link(const char* name) const {
  char path[64];
  DescriptorPath(m_descriptor, path, sizeof(path));
  return linkat(AT_FDCWD, path, m_directory, name, AT_SYMLINK_FOLLOW) == 0;
}

bool CTemporaryFile::MoveName(const char* from, const char* to) const {
  if (renameat2(m_directory, from, m_directory, to, RENAME_NOREPLACE) == 0) return true;
  // Some network file systems cannot rename without replacing, but can link.
  if (errno != EINVAL || linkat(m_directory, from, m_directory, to, 0) != 0) return false;
  unlinkat(m_directory, from, 0);
  return true;
}

bool CTemporaryFile::Rename(const char* prefix) {
  char name[kNameSize];
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    MakeName(name, sizeof(name), prefix);
    if (m_name[0] == '\0' ? Link(name) : MoveName(m_name, name)) {
      std::memcpy(m_name, name, sizeof(name));
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool CTemporaryFile::Replace(const char* target) {
  if (m_name[0] == '\0' && !Rename(kTemporaryPrefix)) return false;
  if (renameat(m_directory, m_name, m_directory, target) != 0) return false;
  m_name[0] = '\0';
  Close();
  return true;
}

void CTemporaryFile::Keep() {
  m_name[0] = '\0';
  Close();
}

void CTemporaryFile::Remove() {
  if (m_name[0] != '\0') unlinkat(m_directory, m_name, 0);
  m_name[0] = '\0';
  Close();
}

void CTemporaryFile::Close() {
  if (m_descriptor >= 0) close(m_descriptor);
  m_descriptor = -1;
}

void CTemporaryFile::RemoveStale(int directory) {
  const int listing = openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* entries = fdopendir(listing);
  if (entries == nullptr) {
    close(listing);
    return;
  }
  while (const dirent* entry = readdir(entries)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    const int file =
        openat(directory, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) continue;
    // A running Save holds its lock until its file is renamed or removed.
    if (flock(file, LOCK_EX | LOCK_NB) == 0 && NameLeadsTo(directory, entry->d_name, file)) {
      unlinkat(directory, entry->d_name, 0);
    }
    close(file);
  }
  closedir(entries);
}
