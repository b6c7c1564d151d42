#pragma once

#include <climits>
#include <cstdio>

// Writes a new version of a file beside it and puts it in the file's place only once all of
// it is on disk, so that a failure at any point leaves the old file byte for byte as it was.
// A symbolic link keeps its place: the file it leads to is the one replaced.
class CFileReplacement {
 public:
  CFileReplacement() = default;
  // Abandons a replacement that was begun and not committed: its temporary file is removed.
  ~CFileReplacement();

  CFileReplacement(const CFileReplacement&) = delete;
  CFileReplacement& operator=(const CFileReplacement&) = delete;

  // Creates the temporary file for replacing `path`. False, with nothing created, when the
  // file exists and cannot be written or is no regular file, or when its directory cannot be
  // written in.
  bool Begin(const char* path);
  // The buffered stream of the temporary file, for the new contents. Between Begin and Commit.
  FILE* Stream() const { return m_stream; }
  // Flushes the new contents to disk, gives them the old file's permission bits and renames
  // them over the old file. True only when all of it succeeded; otherwise the temporary file
  // is removed and the old file is untouched.
  bool Commit();

 private:
  // Follows symbolic links in the last component of `path` into m_targetPath.
  bool ResolveTarget(const char* path);
  // Creates m_temporaryPath as a new file beside the target and opens m_stream on it.
  bool CreateTemporary(bool keepMode, unsigned mode);
  // Makes the rename itself durable.
  bool SyncDirectory() const;
  void RemoveTemporary();

  char m_targetPath[PATH_MAX] = {};
  char m_temporaryPath[PATH_MAX] = {};  // empty when there is no temporary file
  FILE* m_stream = nullptr;
};
