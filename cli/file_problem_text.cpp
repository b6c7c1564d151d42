/*
 * Turns a FileFailure into words for a message, with fixed wording for the problems it knows and
 * the system's own text for the rest.
 */
#include "cli/file_problem_text.h"

#include "phrases/native_file.h"

namespace cli {

// The results have no capital or full stop because they stand inside a sentence: for kDiskFull,
// ExportTarget reports "cannot be written (the disk is full)".
std::string FileFailureText(const FileFailure& failure) {
  switch (failure.problem) {
    case FileProblem::kNone:
      return "no reason given";
    case FileProblem::kChangedByAnotherProgram:
      return "another program changed the file since it was read";
    case FileProblem::kLinkNotFollowed:
      return "its name is a symbolic link that another user put in a directory shared by "
             "everyone, and such a link is not followed";
    case FileProblem::kNotARegularFile:
      return "what stands there is not a regular file";
    case FileProblem::kPermissionDenied:
      return "permission denied";
    case FileProblem::kFileReadOnly:
      return "the file is read-only";
    case FileProblem::kDirectoryNotWritable:
      return "the directory cannot be written";
    case FileProblem::kReadOnlyFileSystem:
      return "the disk it is on is read-only";
    case FileProblem::kDiskFull:
      return "the disk is full";
    case FileProblem::kFileTooLarge:
      return "the file would be larger than this program may write";
    case FileProblem::kInputOutputError:
      return "the disk reported an error while reading or writing";
    // Only this case needs failure.error: the break leads to the system's text for that code.
    case FileProblem::kOther:
      break;
  }
  return SystemErrorText(failure.error);
}

}  // namespace cli
