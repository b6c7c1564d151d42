/*
 * Sorts errno values into the kinds of problem reported for a file, keeping the number beside the
 * kind.
 */
#include "phrases/file_problem.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "phrases/posix/file_status.h"

FileFailure FileFailure::OfError(int error, FileProblem permissionProblem) {
  switch (error) {
    case EACCES:
    case EPERM:  // also what an immutable file or directory answers
      return {permissionProblem, error};
    case EROFS:
      return {FileProblem::kReadOnlyFileSystem, error};
    case ENOSPC:
    case EDQUOT:
      return {FileProblem::kDiskFull, error};
    case EFBIG:
      return {FileProblem::kFileTooLarge, error};
    case EIO:
      return {FileProblem::kInputOutputError, error};
    default:
      return {FileProblem::kOther, error};
  }
}

// The error is passed in, so fstatat may overwrite errno without harm. With EACCES, mode 0644
// gives kPermissionDenied, since someone may write, and 0444 gives kFileReadOnly. EPERM gives
// kFileReadOnly whatever the bits.
FileFailure WriteRefusal(int directory, const char* name, int error) {
  struct stat status;
  const bool someoneMayWrite = error == EACCES &&
                               fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                               (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  return FileFailure::OfError(
      error, someoneMayWrite ? FileProblem::kPermissionDenied : FileProblem::kFileReadOnly);
}
