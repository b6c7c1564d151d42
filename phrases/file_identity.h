#pragma once

#include <cstdint>

// Which file stood at a path at one moment, and in what state: the device (the volume on
// Windows), the file's number on it (inode or file index), size and the time of its last
// change of contents. Two identities differ once another program has written, replaced,
// created or removed the file in between. The default value means "no file".
struct FileIdentity {
  bool exists = false;
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modifiedNanoseconds = 0;

  // What stands at `path` (UTF-8) now, symbolic links followed; "no file" when it cannot be
  // looked at. `path` must not be null.
  static FileIdentity OfPath(const char* path);

  bool operator==(const FileIdentity&) const = default;
};
