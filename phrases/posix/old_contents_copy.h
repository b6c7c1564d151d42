#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Where a Save that writes a file in place keeps the copy of the file's old contents until
// the new ones are on disk, and where a copy left by a Save that did not finish may be found.
struct OldContentsCopyPlace {
  std::string directory;   // without a "/" at its end
  std::string namePrefix;  // a copy's name is this and 16 hexadecimal digits
  bool inUserCache = false;
};

// What the name of every copy of old contents begins with; not hidden, since the user must
// find a copy that is kept.
inline constexpr char kOldContentsCopyPrefix[] = "tarnel-old-contents-";

// The prefix of the names of the copies of the file with the device and inode numbers
// `device` and `inode`: kOldContentsCopyPrefix, then both in hexadecimal.
std::string OldContentsCopyPrefix(dev_t device, ino_t inode);

// The places for the file at `targetPath` (its symbolic links followed) with the device and
// inode numbers `device` and `inode`, in the order a Save tries them: beside the file; then,
// for a directory that takes no new file, the user's own cache directory ($XDG_CACHE_HOME, or
// ~/.cache, and "org.tarnel.TarnelDemo"). In both the prefix is "tarnel-old-contents-" and
// the device and inode in hexadecimal, so that a copy left behind is found for its own file
// only. The second is missing when the user has no home directory.
std::vector<OldContentsCopyPlace> OldContentsCopyPlaces(const std::string& targetPath, dev_t device,
                                                        ino_t inode);

// The directory in the user's cache where copies of old contents, and the notes of copies
// kept elsewhere, are kept; empty when the user has no home directory.
std::string UserCacheCopyDirectory();

enum class Missing { kCreate, kLeave };

// Opens the directory of the place in the user's cache; with kCreate made with the bits 0700
// wherever it or a level above is missing. -1 when it cannot be had, or when it is not the
// user's own directory closed to everybody else: a copy holds the user's phrases, and what
// lies there is trusted to be the user's.
int OpenPrivateDirectory(const std::string& directory, Missing missing = Missing::kCreate);
