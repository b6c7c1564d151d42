#include "phrases/posix/copy_note.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string_view>

#include "phrases/posix/old_contents_copy.h"

namespace {

constexpr char kNotePrefix[] = "tarnel-copy-note-";

// The note's name for the copy named `copyName`, or for the prefix of such names; empty for a
// name of another kind.
std::string NoteNameOf(std::string_view copyName) {
  if (!copyName.starts_with(kOldContentsCopyPrefix)) return {};
  return kNotePrefix + std::string(copyName.substr(std::size(kOldContentsCopyPrefix) - 1));
}

// The copy's name that the note named `noteName` is for.
std::string CopyNameOf(std::string_view noteName) {
  return kOldContentsCopyPrefix + std::string(noteName.substr(std::size(kNotePrefix) - 1));
}

// The absolute path of the directory open as `directory`, wherever it stands now; empty when
// the kernel does not tell.
std::string AbsolutePathOf(int directory) {
  char link[64];
  std::snprintf(link, sizeof(link), "/proc/self/fd/%d", directory);
  char path[PATH_MAX];
  const ssize_t length = readlink(link, path, sizeof(path));
  if (length <= 0 || length == static_cast<ssize_t>(sizeof(path)) || path[0] != '/') return {};
  return std::string(path, static_cast<size_t>(length));
}

bool WriteAll(int file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(file, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// What the note `name` in `cache` says, when it is one that the user alone may have written;
// empty otherwise.
std::string ReadNote(int cache, const char* name) {
  const int note = openat(cache, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (note < 0) return {};
  struct stat status;
  std::string text;
  if (fstat(note, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
      (status.st_mode & (S_IWGRP | S_IWOTH)) == 0 && status.st_size > 0 &&
      status.st_size < PATH_MAX) {
    text.resize(static_cast<size_t>(status.st_size));
    if (pread(note, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
      text.clear();
    }
  }
  close(note);
  return text.find('\0') == std::string::npos ? text : std::string();
}

}  // namespace

CCopyNote::~CCopyNote() {
  if (m_cache >= 0) close(m_cache);
}

bool CCopyNote::Write(int copyDirectory, const char* copyName) {
  const std::string name = NoteNameOf(copyName);
  const std::string directory = AbsolutePathOf(copyDirectory);
  const std::string cache = UserCacheCopyDirectory();
  if (name.empty() || directory.empty() || cache.empty()) return false;
  m_cache = OpenPrivateDirectory(cache);
  if (m_cache < 0) return false;
  const int note = openat(m_cache, name.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
  if (note < 0) return false;
  m_name = name;
  const bool written =
      WriteAll(note, directory + (directory == "/" ? "" : "/") + copyName) && fsync(note) == 0;
  close(note);
  // Some file systems cannot sync a directory; there the note is as durable as it gets.
  if (!written || (fsync(m_cache) != 0 && errno != EINVAL)) {
    Remove();
    return false;
  }
  return true;
}

void CCopyNote::Remove() {
  if (!m_name.empty()) unlinkat(m_cache, m_name.c_str(), 0);
  m_name.clear();
}

void CCopyNote::Keep() {
  m_name.clear();
}

std::vector<std::string> NotedCopyPaths(dev_t device, ino_t inode) {
  const std::string directory = UserCacheCopyDirectory();
  if (directory.empty()) return {};
  const int cache = OpenPrivateDirectory(directory, Missing::kLeave);
  if (cache < 0) return {};
  DIR* entries = fdopendir(cache);
  if (entries == nullptr) {
    close(cache);
    return {};
  }
  const std::string prefix = NoteNameOf(OldContentsCopyPrefix(device, inode));
  std::vector<std::string> paths;
  while (const dirent* entry = readdir(entries)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix)) continue;
    const std::string path = ReadNote(dirfd(entries), entry->d_name);
    const std::string copyName = "/" + CopyNameOf(name);
    if (path.starts_with('/') && path.size() > copyName.size() && path.ends_with(copyName)) {
      paths.push_back(path);
    }
  }
  closedir(entries);
  return paths;
}

void RemoveNoteOfCopy(const std::string& copyPath) {
  const std::string name = NoteNameOf(copyPath.substr(copyPath.rfind('/') + 1));
  const std::string directory = UserCacheCopyDirectory();
  if (name.empty() || directory.empty()) return;
  const int cache = OpenPrivateDirectory(directory, Missing::kLeave);
  if (cache < 0) return;
  unlinkat(cache, name.c_str(), 0);
  close(cache);
}
