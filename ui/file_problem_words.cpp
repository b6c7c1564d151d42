/*
 * Turns a file problem into words for the user in two steps: ReasonStringId picks the id of a
 * string, and FileProblemInWords looks that id up in the running application's resources.
 */
#include "ui/file_problem_words.h"

#include "platform/application.h"
#include "platform/resources.h"
#include "res/resource_ids.h"

namespace {

int ReasonStringId(FileProblem problem) {
  switch (problem) {
    case FileProblem::kLinkNotFollowed:
      return kIdsReasonLinkNotFollowed;
    case FileProblem::kNotARegularFile:
      return kIdsReasonNotARegularFile;
    case FileProblem::kPermissionDenied:
      return kIdsReasonPermissionDenied;
    case FileProblem::kFileReadOnly:
      return kIdsReasonFileReadOnly;
    case FileProblem::kDirectoryNotWritable:
      return kIdsReasonDirectoryNotWritable;
    case FileProblem::kReadOnlyFileSystem:
      return kIdsReasonReadOnlyFileSystem;
    case FileProblem::kDiskFull:
      return kIdsReasonDiskFull;
    case FileProblem::kFileTooLarge:
      return kIdsReasonFileTooLarge;
    case FileProblem::kInputOutputError:
      return kIdsReasonInputOutputError;
    case FileProblem::kOther:
      return kIdsReasonOther;
    case FileProblem::kNone:
    case FileProblem::kChangedByAnotherProgram:
      break;
  }
  // 0 means "no words", so no reason string may have the id 0: its text would never be looked up.
  return 0;
}

}  // namespace

const char* FileProblemInWords(FileProblem problem) {
  const int id = ReasonStringId(problem);
  // The id is tested first, so the resources are not searched for a problem without words.
  return id == 0 ? nullptr : platform::FindString(platform::Application::Current().Resources(), id);
}
