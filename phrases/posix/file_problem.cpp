#include "phrases/file_problem.h"

#include <cerrno>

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
