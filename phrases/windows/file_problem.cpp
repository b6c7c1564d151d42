/*
 * Sorts Windows error codes into kinds of file problem, each kept with its code.
 */
#include "phrases/file_problem.h"

#include <windows.h>

FileFailure FileFailure::OfError(int error, FileProblem permissionProblem) {
  switch (error) {
    // What was refused depends on the call: Begin passes kDirectoryNotWritable when a directory
    // takes no new file.
    case ERROR_ACCESS_DENIED:
      return {permissionProblem, error};
    case ERROR_FILE_READ_ONLY:
      return {FileProblem::kFileReadOnly, error};
    case ERROR_WRITE_PROTECT:
      return {FileProblem::kReadOnlyFileSystem, error};
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return {FileProblem::kDiskFull, error};
    case ERROR_FILE_TOO_LARGE:
      return {FileProblem::kFileTooLarge, error};
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
      return {FileProblem::kInputOutputError, error};
    default:
      // ERROR_SHARING_VIOLATION, for one, ends here, told apart only by its code.
      return {FileProblem::kOther, error};
  }
}
