/*
 * Resolves the last component of a path link by link in the caller's buffer. Each hop checks who
 * owns the link, reads it and rewrites the buffer, until lstat finds something other than a link
 * or nothing at all. Links among the directories above are left to the kernel.
 */
#include "phrases/posix/symbolic_links.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

constexpr int kMaxLinkHops = 40;  // the kernel's own limit for one path

bool CopyPath(char* destination, const char* source) {
  const int length = std::snprintf(destination, PATH_MAX, "%s", source);
  // snprintf returns the length it wanted to write, so PATH_MAX or more means that the path was
  // cut short.
  return length >= 0 && length < PATH_MAX;
}

// Whether the kernel, protecting shared directories, would follow the link `link` (its
// status) that stands at `path`.
bool MayFollow(const char* path, const struct stat& link) {
  if (link.st_uid == geteuid()) return true;
  const size_t prefix = DirectoryPrefixLength(path);
  char directory[PATH_MAX];
  std::snprintf(directory, sizeof(directory), "%.*s", static_cast<int>(prefix), path);
  struct stat status;
  // A directory whose status cannot be had counts as a reason not to follow.
  if (stat(prefix == 0 ? "." : directory, &status) != 0) return false;
  const bool shared = (status.st_mode & S_ISVTX) != 0 && (status.st_mode & S_IWOTH) != 0;
  return !shared || status.st_uid == link.st_uid;
}

}  // namespace

size_t DirectoryPrefixLength(const char* path) {
  size_t prefix = 0;
  for (size_t i = 0; path[i] != '\0'; ++i) {
    // Ends just past the last slash: 3 for "/a/b", 1 for "/b".
    if (path[i] == '/') prefix = i + 1;
  }
  return prefix;
}

FileFailure FollowSymbolicLinks(const char* path, char (&target)[PATH_MAX]) {
  if (!CopyPath(target, path)) return FileFailure::OfError(ENAMETOOLONG);
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat status;
    if (lstat(target, &status) != 0) {
      // No file yet: the Save creates it.
      return errno == ENOENT ? FileFailure{} : FileFailure::OfError(errno);
    }
    if (!S_ISLNK(status.st_mode)) return {};
    if (!MayFollow(target, status)) return {FileProblem::kLinkNotFollowed, EACCES};
    char link[PATH_MAX];
    const ssize_t length = readlink(target, link, sizeof(link));
    if (length < 0) return FileFailure::OfError(errno);
    // readlink cuts a long target silently, so a full buffer may hold only part of it; it would
    // also leave no room for the NUL, which readlink does not write.
    if (length == 0 || length == static_cast<ssize_t>(sizeof(link))) {
      return FileFailure::OfError(ENAMETOOLONG);
    }
    link[length] = '\0';
    if (link[0] == '/') {
      if (!CopyPath(target, link)) return FileFailure::OfError(ENAMETOOLONG);
    } else {
      // A relative link is relative to the directory that holds it.
      const size_t prefix = DirectoryPrefixLength(target);
      // The sum must stay below the buffer size to leave a byte for the NUL. With "/a/b" leading
      // to "c", the prefix is 3 and the result "/a/c".
      if (prefix + static_cast<size_t>(length) >= sizeof(target)) {
        return FileFailure::OfError(ENAMETOOLONG);
      }
      std::snprintf(target + prefix, sizeof(target) - prefix, "%s", link);
    }
  }
  return FileFailure::OfError(ELOOP);
}
