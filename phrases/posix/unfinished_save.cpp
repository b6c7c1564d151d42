#include "phrases/unfinished_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "phrases/descriptor_writer.h"
#include "phrases/posix/copy_note.h"
#include "phrases/posix/file_status.h"
#include "phrases/posix/old_contents_copy.h"
#include "phrases/posix/save_lock.h"
#include "phrases/posix/symbolic_links.h"

namespace {

constexpr size_t kCopyNameDigits = 16;

// Whether `name` is `prefix` followed by the hexadecimal digits of a copy's name.
bool IsCopyName(const char* name, const std::string& prefix) {
  if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0) return false;
  const char* digits = name + prefix.size();
  if (std::strlen(digits) != kCopyNameDigits) return false;
  return std::all_of(digits, digits + kCopyNameDigits, [](char digit) {
    return (digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f');
  });
}

// Whether a running Save holds the lock of the copy open as `copy`. A file system without
// locks cannot tell, and the copy counts as left behind: the user had better hear of one
// copy too many than of none.
bool IsHeldByASave(int copy) {
  while (flock(copy, LOCK_SH | LOCK_NB) != 0) {
    if (errno != EINTR) return errno == EWOULDBLOCK;
  }
  flock(copy, LOCK_UN);
  return false;
}

std::string InDirectory(const std::string& directory, const char* name) {
  return directory + (directory == "/" ? "" : "/") + name;
}

// The copies found so far, each once however many ways lead to it.
class CFoundCopies {
 public:
  // Adds the copy open as `copy` (which it closes) at `path`, when it is a regular file that
  // no running Save holds and, with `ownOnly`, one of the user's own.
  void Add(int copy, std::string path, bool ownOnly = false) {
    if (copy < 0) return;
    struct stat status;
    if (fstat(copy, &status) == 0 && S_ISREG(status.st_mode) &&
        (!ownOnly || status.st_uid == geteuid()) && !IsHeldByASave(copy) &&
        std::none_of(m_files.begin(), m_files.end(), [&](const struct stat& found) {
          return found.st_dev == status.st_dev && found.st_ino == status.st_ino;
        })) {
      m_files.push_back(status);
      m_copies.push_back({std::move(path), status.st_size,
                          status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec});
    }
    close(copy);
  }

  // The copies in `place` whose names begin with its prefix.
  void AddFrom(const OldContentsCopyPlace& place) {
    const int directory = place.inUserCache
                              ? OpenPrivateDirectory(place.directory, Missing::kLeave)
                              : open(place.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) return;
    DIR* entries = fdopendir(directory);
    if (entries == nullptr) {
      close(directory);
      return;
    }
    while (const dirent* entry = readdir(entries)) {
      if (!IsCopyName(entry->d_name, place.namePrefix)) continue;
      Add(openat(dirfd(entries), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC),
          InDirectory(place.directory, entry->d_name));
    }
    closedir(entries);
  }

  // The copies found, newest first.
  std::vector<UnfinishedSaveCopy> Newest() { return NewestFirst(std::move(m_copies)); }

 private:
  std::vector<struct stat> m_files;
  std::vector<UnfinishedSaveCopy> m_copies;
};

// The directory part of `path`, "." for a bare name.
std::string DirectoryOf(const char* path) {
  const size_t prefix = DirectoryPrefixLength(path);
  return prefix == 0 ? "." : std::string(path, prefix);
}

int OpenDirectoryOf(const char* path) {
  return open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Makes the removal of a name in the directory of `path` durable, where the file system can.
void SyncDirectoryOf(const char* path) {
  const int directory = OpenDirectoryOf(path);
  if (directory < 0) return;
  fsync(directory);
  close(directory);
}

// The file that a Save of `path` writes, as Save finds it, with its status.
struct SavedFile {
  char path[PATH_MAX];
  struct stat status;
};

FileFailure FindSavedFile(const char* path, SavedFile* file) {
  if (const FileFailure links = FollowSymbolicLinks(path, file->path);
      links.problem != FileProblem::kNone) {
    return links;
  }
  if (stat(file->path, &file->status) != 0) return FileFailure::OfError(errno);
  if (!S_ISREG(file->status.st_mode)) return {FileProblem::kNotARegularFile, 0};
  return {};
}

// Under the lock of Save: the contents of the copy back into `target`, then the copy gone.
FileFailure RestoreUnderLock(const SavedFile& target, const std::string& copyPath) {
  const std::vector<UnfinishedSaveCopy> copies = FindUnfinishedSaveCopies(target.path);
  if (std::none_of(copies.begin(), copies.end(),
                   [&](const UnfinishedSaveCopy& copy) { return copy.path == copyPath; })) {
    return {FileProblem::kChangedByAnotherProgram, 0};
  }
  const int file = open(target.path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (file < 0) return WriteRefusal(AT_FDCWD, target.path, errno);
  struct stat status;
  // Another program may have put a file of its own in the name's place meanwhile.
  if (fstat(file, &status) != 0 || status.st_dev != target.status.st_dev ||
      status.st_ino != target.status.st_ino) {
    close(file);
    return {FileProblem::kChangedByAnotherProgram, 0};
  }
  // Written in place, like a Save through another of the file's names, which holds this lock.
  TakeSaveLock(file);
  const int copy = open(copyPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  struct stat copyStatus;
  FileFailure failure;
  CDescriptorWriter writer;
  if (copy < 0 || fstat(copy, &copyStatus) != 0) {
    failure = FileFailure::OfError(errno);
  } else if (!writer.Start(file)) {
    failure = FileFailure::OfError(ENOMEM);
  } else if (!writer.WriteContentsOf(copy) || ftruncate(file, copyStatus.st_size) != 0 ||
             fsync(file) != 0) {
    failure = FileFailure::OfError(errno);
  } else {
    // The old contents are in the file and on disk; a copy that cannot be removed is found
    // again by the next Load and puts back the same bytes.
    if (unlink(copyPath.c_str()) == 0) SyncDirectoryOf(copyPath.c_str());
    RemoveNoteOfCopy(copyPath);
  }
  if (copy >= 0) close(copy);
  close(file);
  return failure;
}

}  // namespace

std::vector<UnfinishedSaveCopy> FindUnfinishedSaveCopies(const char* path) {
  SavedFile file;
  if (FindSavedFile(path, &file).problem != FileProblem::kNone) return {};
  CFoundCopies found;
  const std::vector<OldContentsCopyPlace> places =
      OldContentsCopyPlaces(file.path, file.status.st_dev, file.status.st_ino);
  for (const OldContentsCopyPlace& place : places) found.AddFrom(place);
  // A Save through a name in another directory left its copy there, and a note of it in the
  // user's cache; the copy must be the user's own, as the note is.
  for (std::string& noted : NotedCopyPaths(file.status.st_dev, file.status.st_ino)) {
    if (!IsCopyName(noted.c_str() + noted.rfind('/') + 1, places.front().namePrefix)) continue;
    const int copy = open(noted.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    found.Add(copy, std::move(noted), true);
  }
  return found.Newest();
}

FileFailure RestoreUnfinishedSaveCopy(const char* path, const std::string& copyPath) {
  SavedFile target;
  if (const FileFailure found = FindSavedFile(path, &target); found.problem != FileProblem::kNone) {
    return found;
  }
  const int directory = OpenDirectoryOf(target.path);
  if (directory < 0) return FileFailure::OfError(errno);
  TakeSaveLock(directory);
  const FileFailure failure = RestoreUnderLock(target, copyPath);
  close(directory);  // lets go of the lock
  return failure;
}
