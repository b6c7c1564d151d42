#pragma once

#include <climits>

#include "phrases/descriptor_writer.h"
#include "phrases/file_attributes.h"
#include "phrases/temporary_file.h"

// Puts a new version of a file in its place so that a failure at any point leaves the old
// contents as they were. As a rule the new contents go to a temporary file beside the old
// one, which takes over the old file's owner, group, permission bits, access ACL and user
// extended attributes and is then renamed over it. A file with more than one name, or one
// whose owner the new file could not be given, is written in place instead, with a synced
// copy of its old contents beside it to restore from. A symbolic link keeps its place: the
// file it leads to is the one replaced. Every step after finding the file is relative to
// one open descriptor of its directory, so a directory moved meanwhile strands nothing.
class CFileReplacement {
 public:
  CFileReplacement() = default;
  // A replacement begun and never committed is abandoned as a failed Commit is.
  ~CFileReplacement();

  CFileReplacement(const CFileReplacement&) = delete;
  CFileReplacement& operator=(const CFileReplacement&) = delete;

  // Prepares the replacement of `path`. False, with the old file untouched, when the file
  // exists and cannot be written or is no regular file, when its directory cannot be
  // written in, or when its old contents or attributes cannot be read. `path` must not be null.
  bool Begin(const char* path);
  // Where the new contents go, after a successful Begin.
  CDescriptorWriter& Writer() { return m_writer; }
  // Puts the new contents in place and makes them durable. True only when all of it
  // succeeded; otherwise, a failed write to Writer() included, the old contents stay or are
  // put back.
  bool Commit();
  // After a failed Begin or Commit: the path of the copy of the old contents when they could
  // not be put back (the file then holds other bytes); empty otherwise.
  const char* KeptCopyPath() const { return m_keptCopyPath; }

 private:
  enum class Route { kNone, kReplacing, kInPlace };

  // Follows symbolic links in the last component of `path` into m_targetPath.
  bool ResolveTarget(const char* path);
  bool OpenDirectory();
  bool BeginReplacing();
  bool BeginInPlace();
  bool CommitReplacing();
  bool CommitInPlace();
  // Writes the whole contents of `from` over `to` through m_writer; false on any failure.
  bool CopyContents(int from, int to);
  // Puts the copy's contents back into the target; keeps the copy when that fails.
  void RestoreFromCopy();
  // The permission bits a new file is created with: never more than the owner's read and
  // write, nor more than the old file's.
  mode_t CreationMode() const;
  bool SyncDirectory() const;

  char m_targetPath[PATH_MAX] = {};
  const char* m_name = nullptr;  // the last component of m_targetPath
  int m_directory = -1;
  int m_target = -1;             // the old file, open; -1 when there is none
  CFileAttributes m_attributes;  // the old file's
  Route m_route = Route::kNone;
  bool m_targetChanged = false;  // in place: the old contents are no longer in the target
  CTemporaryFile m_newFile;      // replacing: the new contents
  CTemporaryFile m_copy;         // in place: the old contents
  CDescriptorWriter m_writer;
  char m_keptCopyPath[PATH_MAX] = {};
};
