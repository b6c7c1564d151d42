#pragma once

#include <climits>
#include <cstddef>

#include "phrases/file_problem.h"

// Follows the symbolic links that the last component of `path` leads through, as the kernel
// follows them with its protection for shared directories on: a link in a sticky directory
// that anyone may write in is followed only when this process's user or the directory's
// owner owns it, since anyone else could have planted it to make this user write a file of
// their choosing. Gives the path of the file reached, which need not exist, in `target`.
// kNone on success; kLinkNotFollowed for such a link; otherwise the failure (a loop of links,
// a path too long). `path` must not be null.
FileFailure FollowSymbolicLinks(const char* path, char (&target)[PATH_MAX]);

// Length of the directory part of `path`, its last "/" included; 0 for a bare file name.
size_t DirectoryPrefixLength(const char* path);
