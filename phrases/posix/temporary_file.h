#pragma once

#include <sys/types.h>

// A new file in a directory, open for reading and writing, that no name leads to while it
// is written: made with O_TMPFILE where the file system offers it, so that a crash leaves
// nothing behind, and otherwise under a short hidden name of its own kind. Whenever it has
// a name it holds an flock on it, so that RemoveStale can tell a file left by a crash from
// one that a running Save is writing. Every step is relative to the directory's descriptor,
// which the caller keeps open for the file's whole life.
class CTemporaryFile {
 public:
  CTemporaryFile() = default;
  // Closes the file; the name it has, if any, is removed.
  ~CTemporaryFile();

  CTemporaryFile(const CTemporaryFile&) = delete;
  CTemporaryFile& operator=(const CTemporaryFile&) = delete;

  // Creates the file in `directory` with at most the permission bits `mode`.
  bool Create(int directory, mode_t mode);
  int Descriptor() const { return m_descriptor; }
  // Its name in the directory; empty when it has none.
  const char* Name() const { return m_name; }

  // Gives the file a new name, `prefix` followed by 16 hexadecimal digits, in place of the
  // one it has, if any.
  bool Rename(const char* prefix);
  // Renames the file over `target`, whose old file it replaces; it is then no longer
  // temporary. Gives it a temporary name first if it has none.
  bool Replace(const char* target);
  // Closes the file and lets it keep its name.
  void Keep();
  // Closes the file and removes its name, if any.
  void Remove();

  // Removes the files of a temporary name in `directory` that no running Save holds.
  static void RemoveStale(int directory);

 private:
  static constexpr int kNameSize = 96;  // the longest prefix, 16 digits and a NUL

  enum class Creation { kCreated, kUnsupported, kFailed };

  Creation CreateUnnamed(mode_t mode);
  bool CreateNamed(mode_t mode);
  // Holds the lock that tells RemoveStale that the file is in use, waiting for a RemoveStale
  // that holds it for a moment.
  void Lock() const;
  // Links the unnamed file under `name`; false (errno EEXIST) when the name is taken.
  bool Link(const char* name) const;
  // Renames `from` to `to` in the directory unless `to` exists (errno EEXIST).
  bool MoveName(const char* from, const char* to) const;
  void Close();

  int m_directory = -1;
  int m_descriptor = -1;
  char m_name[kNameSize] = {};
};
