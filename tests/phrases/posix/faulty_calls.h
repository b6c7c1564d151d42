#pragma once

#include <sys/types.h>

#include <cerrno>
#include <vector>

// The calls of the phrase library that a CallFault can make fail.
enum class FaultyCall {
  kFsync,
  kRead,
  kPread,
  kPwrite,
  kFtruncate,
  kFchmod,
  kLinkat,
  kRenameat,
  kUnnamedOpen,  // openat with O_TMPFILE
};

inline void SetCallError(int error) {
  errno = error;
}

// While one exists, notes the permission bits of every file the library creates, as they
// are at the moment of creation.
class CreatedFileModes {
 public:
  CreatedFileModes();
  ~CreatedFileModes();

  CreatedFileModes(const CreatedFileModes&) = delete;
  CreatedFileModes& operator=(const CreatedFileModes&) = delete;

  const std::vector<mode_t>& Modes() const { return m_modes; }
  // For the wrapper of openat.
  void Note(int descriptor);

 private:
  std::vector<mode_t> m_modes;
};
