#pragma once

#include <climits>
#include <optional>
#include <string>

#include "phrases/descriptor_writer.h"
#include "phrases/file_identity.h"
#include "phrases/file_problem.h"
#include "phrases/posix/copy_note.h"
#include "phrases/posix/file_attributes.h"
#include "phrases/posix/temporary_file.h"

// Puts a new version of a file in its place so that a failure at any point leaves the old
// contents as they were. As a rule the new contents go to a temporary file beside the old
// one, which takes over the old file's owner, group, permission bits, access ACL and user
// extended attributes and is then renamed over it. A file with more than one name, one whose
// owner the new file could not be given (a user saving a file of someone else's), or one in a
// directory that takes no new file, is written in place instead, with a synced copy of its
// old contents to restore from: beside it, or in the user's cache directory when the directory
// takes no copy either. A symbolic link keeps its place: the file it leads to is the one
// replaced, where the kernel would follow the link. Every step after finding the file is
// relative to one open descriptor of its directory, so a directory moved meanwhile strands
// nothing; on that directory, and on a file written in place, every replacement holds an
// advisory lock from Begin to its end, so that two of them never overlap and each sees the
// file that the one before it left.
class CFileReplacement {
 public:
  CFileReplacement() = default;
  // A replacement begun and never committed is abandoned as a failed Commit is.
  ~CFileReplacement();

  CFileReplacement(const CFileReplacement&) = delete;
  CFileReplacement& operator=(const CFileReplacement&) = delete;

  // Prepares the replacement of `path`. False, with the old file untouched and Failure()
  // saying why, when the file exists and cannot be written or is no regular file, when the
  // directory takes neither a new file nor the copy, when its old contents or attributes
  // cannot be read, or, with `expected`, when the file there once the lock is held is not
  // `expected` (kChangedByAnotherProgram). `path` must not be null.
  bool Begin(const char* path, const FileIdentity* expected = nullptr);
  // Where the new contents go, after a successful Begin.
  CDescriptorWriter& Writer() { return m_writer; }
  // Puts the new contents in place and makes them durable. True only when all of it
  // succeeded; otherwise, a failed write to Writer() included, the old contents stay or are
  // put back, and Failure() says why.
  bool Commit();
  // After a failed Begin or Commit: why.
  const FileFailure& Failure() const { return m_failure; }
  // After a failed Begin or Commit: the path of the copy of the old contents when they could
  // not be put back (the file then holds other bytes); empty otherwise.
  const std::string& KeptCopyPath() const { return m_keptCopyPath; }
  // After a successful Commit: the file written, as it was when the lock was let go of.
  const FileIdentity& WrittenIdentity() const { return m_writtenIdentity; }

 private:
  enum class Route { kNone, kReplacing, kInPlace };

  bool OpenDirectory();
  bool BeginReplacing();
  bool BeginInPlace();
  // Creates the copy of the old contents in the first place that takes it.
  bool CreateCopy();
  bool CommitReplacing();
  bool CommitInPlace();
  // Writes the whole contents of `from` over `to` through m_writer; false on any failure.
  bool CopyContents(int from, int to);
  // Puts the copy's contents back into the target; keeps the copy when that fails.
  void RestoreFromCopy();
  // Removes the copy and its note, if they are still there.
  void RemoveCopy();
  // The permission bits a new file is created with: never more than the owner's read and
  // write, nor more than the old file's.
  mode_t CreationMode() const;
  static bool SyncDirectory(int directory);
  // Notes the failure that errno stands for, unless one is noted already; returns false.
  bool Fail(FileProblem permissionProblem = FileProblem::kPermissionDenied);
  bool Fail(FileFailure failure);

  char m_targetPath[PATH_MAX] = {};
  std::optional<FileIdentity> m_expected;  // what Begin was told to find there
  const char* m_name = nullptr;            // the last component of m_targetPath
  int m_directory = -1;
  int m_target = -1;             // the old file, open; -1 when there is none
  CFileAttributes m_attributes;  // the old file's
  Route m_route = Route::kNone;
  bool m_targetChanged = false;  // in place: the old contents are no longer in the target
  CTemporaryFile m_newFile;      // replacing: the new contents
  // In place: the old contents, in the directory m_copyDirectory (m_directory, or a
  // descriptor of its own) at m_copyDirectoryPath.
  CTemporaryFile m_copy;
  CCopyNote m_copyNote;  // for a file with several names, whose other names look in the cache
  int m_copyDirectory = -1;
  std::string m_copyDirectoryPath;
  CDescriptorWriter m_writer;
  FileFailure m_failure;
  std::string m_keptCopyPath;
  FileIdentity m_writtenIdentity;
};
