#pragma once

#include <windows.h>

#include <string>

#include "phrases/descriptor_writer.h"
#include "phrases/file_identity.h"
#include "phrases/file_problem.h"
#include "phrases/windows/copy_note.h"

// Puts a new version of a file in its place so that a failure at any point leaves the old
// contents as they were. As a rule the new contents go to a temporary file beside the old one
// that no other program may open, are flushed to the disk and replace the old file with
// ReplaceFileW, which gives the new file the old one's security, attributes and creation time;
// a file that does not exist yet is moved into place with write-through. A file with more than
// one name, one that cannot be replaced with its security kept, or one that the user may write
// in a directory that takes no new file, is written in place instead, with a flushed copy of
// its old contents to restore from: beside it (and, for a file of several names, a note of the
// copy in the user's cache, where Loads through the names in other directories find it should
// the Save not finish), or in the user's cache when the directory takes no copy. A symbolic link
// or junction keeps its place: the file it leads to is the one replaced. A read-only file is
// refused. Every replacement in a directory holds a mutex of the session named after the
// directory from Begin to its end, so that two of them never overlap and each sees the file
// that the one before it left; one in place holds the file's own mutex as well.
class CFileReplacement {
 public:
  CFileReplacement() = default;
  // A replacement begun and never committed is abandoned as a failed Commit is.
  ~CFileReplacement();

  CFileReplacement(const CFileReplacement&) = delete;
  CFileReplacement& operator=(const CFileReplacement&) = delete;

  // Prepares the replacement of `path` (UTF-8). False, with the old file untouched and
  // Failure() saying why, when the file exists and cannot be written, is read-only or no disk
  // file, when its directory cannot be written in and the user's cache cannot either, when its old
  // contents cannot be read, or, with `expected`, when the file there once the lock is held is not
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

  bool BeginInPlace();
  bool CommitReplacing();
  bool CommitInPlace();
  // Writes the new contents over the old file's, from the temporary file that holds them.
  bool WriteInPlace();
  // Copies the whole contents of `from` over those of `to`; false on any failure.
  bool CopyContents(HANDLE from, HANDLE to);
  // Puts the copy's contents back into the target; keeps the copy when that fails.
  void RestoreFromCopy();
  // A new file, under a temporary name, in m_workDirectory, that no other program may open
  // while it is open here.
  HANDLE CreateTemporaryFile(std::wstring* path) const;
  // Removes the temporary files that no running Save holds open.
  void RemoveStaleFiles() const;
  void CloseHandles();
  // Notes the failure that GetLastError stands for, unless one is noted already; returns false.
  bool Fail(FileProblem permissionProblem = FileProblem::kPermissionDenied);
  bool Fail(FileFailure failure);

  std::wstring m_targetPath;
  std::wstring m_directory;  // with its final '\'
  // Where the temporary files and the copy go, with its final '\': m_directory, or the user's
  // cache folder when the directory takes no new file.
  std::wstring m_workDirectory;
  HANDLE m_target = INVALID_HANDLE_VALUE;  // the old file, open; none when it does not exist
  FILE_BASIC_INFO m_targetBasics = {};     // the old file's attributes and times
  Route m_route = Route::kNone;
  bool m_targetChanged = false;  // in place: the old contents are no longer in the target
  HANDLE m_newFile = INVALID_HANDLE_VALUE;
  std::wstring m_newFilePath;
  HANDLE m_copy = INVALID_HANDLE_VALUE;  // in place: the old contents
  std::wstring m_copyPath;
  std::wstring m_copyPrefix;  // what the names of the old file's copies begin with
  DWORD m_links = 0;          // the old file's names
  CCopyNote m_copyNote;
  CDescriptorWriter m_writer;
  HANDLE m_lock = nullptr;      // the directory's mutex, held
  HANDLE m_fileLock = nullptr;  // in place, for a file of several names: the file's, held
  FileFailure m_failure;
  std::string m_keptCopyPath;
  FileIdentity m_writtenIdentity;
};
