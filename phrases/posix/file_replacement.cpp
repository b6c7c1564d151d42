#include "phrases/posix/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "phrases/posix/file_status.h"
#include "phrases/posix/old_contents_copy.h"
#include "phrases/posix/save_lock.h"
#include "phrases/posix/symbolic_links.h"

namespace {

constexpr mode_t kOwnerReadWrite = S_IRUSR | S_IWUSR;
constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any new file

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

// Whether an error refuses a new name in a directory because of who may change it there,
// rather than for want of room or a failing disk.
bool IsRefusal(int error) {
  return error == EACCES || error == EPERM;
}

FileIdentity IdentityOf(int descriptor) {
  struct stat status;
  return fstat(descriptor, &status) == 0 ? IdentityFromStatus(status) : FileIdentity{};
}

}  // namespace

CFileReplacement::~CFileReplacement() {
  if (m_route == Route::kInPlace && m_targetChanged) RestoreFromCopy();
  // The temporary files are removed while their directories are still open.
  m_newFile.Remove();
  RemoveCopy();
  if (m_copyDirectory >= 0 && m_copyDirectory != m_directory) close(m_copyDirectory);
  if (m_target >= 0) close(m_target);
  // Lets go of the lock too.
  if (m_directory >= 0) close(m_directory);
}

bool CFileReplacement::Fail(FileProblem permissionProblem) {
  return Fail(FileFailure::OfError(errno, permissionProblem));
}

bool CFileReplacement::Fail(FileFailure failure) {
  if (m_failure.problem == FileProblem::kNone) m_failure = failure;
  return false;
}

bool CFileReplacement::OpenDirectory() {
  const size_t prefix = DirectoryPrefixLength(m_targetPath);
  m_name = m_targetPath + prefix;
  if (*m_name == '\0') return Fail(FileFailure::OfError(EISDIR));
  char directory[PATH_MAX];
  std::snprintf(directory, sizeof(directory), "%.*s", static_cast<int>(prefix), m_targetPath);
  m_directory = open(prefix == 0 ? "." : directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return m_directory >= 0 || Fail();
}

bool CFileReplacement::Begin(const char* path, const FileIdentity* expected) {
  if (path[0] == '\0') return Fail(FileFailure::OfError(ENOENT));
  if (const FileFailure links = FollowSymbolicLinks(path, m_targetPath);
      links.problem != FileProblem::kNone) {
    return Fail(links);
  }
  if (!OpenDirectory()) return false;
  TakeSaveLock(m_directory);
  if (expected != nullptr) m_expected = *expected;
  if (expected != nullptr) {
    struct stat status;
    const bool exists = fstatat(m_directory, m_name, &status, AT_SYMLINK_NOFOLLOW) == 0;
    if ((exists ? IdentityFromStatus(status) : FileIdentity{}) != *expected) {
      return Fail(FileFailure{FileProblem::kChangedByAnotherProgram, 0});
    }
  }
  // Opening for writing, without truncating, asks the kernel whether the file may be
  // written: permission bits, ACLs, immutable files and read-only mounts all answer here.
  m_target = openat(m_directory, m_name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (m_target < 0 && errno == EISDIR) return Fail(FileFailure{FileProblem::kNotARegularFile, 0});
  if (m_target < 0 && errno != ENOENT) return Fail(WriteRefusal(m_directory, m_name, errno));
  if (m_target >= 0) {
    struct stat status;
    if (fstat(m_target, &status) != 0) return Fail();
    if (!S_ISREG(status.st_mode)) return Fail(FileFailure{FileProblem::kNotARegularFile, 0});
    if (!m_attributes.Read(m_target)) return Fail();
  }
  CTemporaryFile::RemoveStale(m_directory);
  // Renaming a new file over one of several names would leave the others with the old text.
  return m_target >= 0 && m_attributes.LinkCount() > 1 ? BeginInPlace() : BeginReplacing();
}

mode_t CFileReplacement::CreationMode() const {
  return m_target < 0 ? kOwnerReadWrite : kOwnerReadWrite & m_attributes.Mode();
}

bool CFileReplacement::BeginReplacing() {
  if (!m_newFile.Create(m_directory, CreationMode())) {
    // A directory that takes no new file may still hold a file that may be written.
    if (m_target >= 0 && IsRefusal(errno)) return BeginInPlace();
    return Fail(FileProblem::kDirectoryNotWritable);
  }
  if (m_target >= 0 && !m_attributes.ApplyOwner(m_newFile.Descriptor())) {
    // Only a privileged process may give a file away; any other saver of a file it does not
    // own (or whose group it is not in) writes it in place, so owner and group stay.
    if (errno != EPERM) return Fail();
    m_newFile.Remove();
    return BeginInPlace();
  }
  m_route = Route::kReplacing;
  return m_writer.Start(m_newFile.Descriptor()) || Fail(FileFailure::OfError(ENOMEM));
}

bool CFileReplacement::BeginInPlace() {
  // The old contents must be read for the copy.
  const int target =
      openat(m_directory, m_name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (target < 0) return Fail();
  const bool same = SameFile(target, m_target);
  close(same ? m_target : target);
  if (!same) return Fail(FileFailure{FileProblem::kChangedByAnotherProgram, 0});
  m_target = target;
  // Another name of the file may stand in another directory, whose lock a Save through that
  // name holds instead of ours: the file's own lock keeps the two apart, and the file is looked
  // at again once it is held.
  TakeSaveLock(m_target);
  if (m_expected && IdentityOf(m_target) != *m_expected) {
    return Fail(FileFailure{FileProblem::kChangedByAnotherProgram, 0});
  }
  if (!CreateCopy()) return false;
  m_route = Route::kInPlace;
  m_targetChanged = true;
  if (ftruncate(m_target, 0) != 0) {
    Fail();
    RestoreFromCopy();
    return false;
  }
  m_writer.Start(m_target);
  return true;
}

bool CFileReplacement::CreateCopy() {
  const FileIdentity target = IdentityOf(m_target);
  const std::vector<OldContentsCopyPlace> places =
      OldContentsCopyPlaces(m_targetPath, target.device, target.inode);
  // Why the file's own directory took no copy, should no other place take it either.
  FileFailure refused;
  for (size_t place = 0; place < places.size(); ++place) {
    const bool beside = place == 0;
    m_copyDirectory = beside ? m_directory : OpenPrivateDirectory(places[place].directory);
    if (m_copyDirectory < 0) return Fail(refused);
    m_copyDirectoryPath = places[place].directory;
    if (!beside) CTemporaryFile::RemoveStale(m_copyDirectory);
    if (!m_copy.Create(m_copyDirectory, CreationMode())) {
      // Only a directory that refuses the copy sends it on to the next place.
      if (!beside || !IsRefusal(errno)) return Fail(FileProblem::kDirectoryNotWritable);
      refused = FileFailure::OfError(errno, FileProblem::kDirectoryNotWritable);
      m_copyDirectory = -1;
      continue;
    }
    // The copy gets its lasting name only once it is whole and on disk.
    if (!CopyContents(m_target, m_copy.Descriptor()) || fsync(m_copy.Descriptor()) != 0 ||
        !m_copy.Rename(places[place].namePrefix.c_str()) || !SyncDirectory(m_copyDirectory)) {
      Fail();
      m_copy.Remove();
      return false;
    }
    // Without the note, a Save through this name that is killed would go unnoticed through a
    // name in another directory; but the note only helps, and the Save goes on without one.
    if (!places[place].inUserCache && m_attributes.LinkCount() > 1) {
      m_copyNote.Write(m_copyDirectory, m_copy.Name());
    }
    return true;
  }
  return Fail(refused);
}

bool CFileReplacement::Commit() {
  const bool committed = m_route == Route::kInPlace ? CommitInPlace() : CommitReplacing();
  m_route = Route::kNone;
  return committed;
}

bool CFileReplacement::CommitReplacing() {
  const int file = m_newFile.Descriptor();
  if (!m_writer.Flush()) {
    m_newFile.Remove();
    return Fail(FileFailure::OfError(m_writer.Error()));
  }
  // The permission bits come last, once nothing more is written, so the file is never more
  // open than its owner alone or the old file.
  const bool replaced = (m_target < 0 ? fchmod(file, kNewFileMode & ~CurrentUmask()) == 0
                                      : m_attributes.ApplyRest(file)) &&
                        fsync(file) == 0;
  m_writtenIdentity = IdentityOf(file);
  if (!replaced || !m_newFile.Replace(m_name)) {
    Fail();
    m_newFile.Remove();
    return false;
  }
  return SyncDirectory(m_directory) || Fail();
}

bool CFileReplacement::CommitInPlace() {
  if (!m_writer.Flush() || fsync(m_target) != 0) {
    Fail(FileFailure::OfError(m_writer.Error() != 0 ? m_writer.Error() : errno));
    RestoreFromCopy();
    return false;
  }
  m_targetChanged = false;
  m_writtenIdentity = IdentityOf(m_target);
  // A copy that cannot be removed only costs room: the new contents are in place and synced.
  RemoveCopy();
  return true;
}

bool CFileReplacement::CopyContents(int from, int to) {
  m_writer.Start(to);
  return m_writer.WriteContentsOf(from);
}

void CFileReplacement::RestoreFromCopy() {
  m_targetChanged = false;
  if (ftruncate(m_target, 0) == 0 && CopyContents(m_copy.Descriptor(), m_target) &&
      fsync(m_target) == 0) {
    RemoveCopy();
    return;
  }
  // The user must be told where the old contents are, and so must a Load through another name.
  m_keptCopyPath = m_copyDirectoryPath + (m_copyDirectoryPath == "/" ? "" : "/") + m_copy.Name();
  m_copy.Keep();
  m_copyNote.Keep();
}

void CFileReplacement::RemoveCopy() {
  // The copy first: a note left without its copy leads nowhere and is passed over.
  m_copy.Remove();
  m_copyNote.Remove();
}

bool CFileReplacement::SyncDirectory(int directory) {
  // Some file systems cannot sync a directory; there the rename is as durable as it gets.
  return fsync(directory) == 0 || errno == EINVAL;
}
