#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>

// Which file stood at a path at one moment, and in what state: device, inode, size and the
// time of its last change of contents. Two identities differ once another program has written,
// replaced, created or removed the file in between. The default value means "no file".
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t modifiedNanoseconds = 0;

  static FileIdentity FromStatus(const struct stat& status);
  // What stands at `path` now, symbolic links followed; "no file" when it cannot be looked at.
  // `path` must not be null.
  static FileIdentity OfPath(const char* path);

  bool operator==(const FileIdentity&) const = default;
};
