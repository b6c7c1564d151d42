#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/file_problem_text.h"
#include "cli/phrase_file_session.h"
#include "cli/unfinished_save_text.h"

namespace cli {

int RunRestore(const CommonOptions& common, const ToolStreams& streams) {
  const PhraseFileSession session(common.file, common.encoding, streams);
  // Saves write the file at the save path, so their copies are that file's.
  const std::string& path = session.SavePath();
  const std::vector<UnfinishedSaveCopy> copies = FindUnfinishedSaveCopies(path.c_str());
  if (copies.empty()) {
    WriteText(streams.out, path + ": no Save of it was left unfinished; nothing to put back\n");
    return kExitSuccess;
  }
  // The newest copy holds what the file held just before the last Save that did not finish.
  const UnfinishedSaveCopy& copy = copies.front();
  const FileFailure failure = RestoreUnfinishedSaveCopy(path.c_str(), copy.path);
  if (failure.problem == FileProblem::kChangedByAnotherProgram) {
    ReportError(streams, path,
                "not put back: " + copy.path + " is gone, or a Save of the file is using it");
    return kExitFailure;
  }
  if (failure.problem != FileProblem::kNone) {
    ReportError(
        streams, path,
        "not put back (" + FileFailureText(failure) + "); the copy " + copy.path + " is kept");
    return kExitFailure;
  }
  WriteText(streams.out, path + ": put back its contents from before a Save that did not finish, " +
                             std::to_string(copy.size) + " bytes from " + copy.path +
                             ", which is removed\n");
  for (size_t older = 1; older < copies.size(); ++older) {
    WriteText(streams.out, path + ": " + UnfinishedSaveText(copies[older]) +
                               " before that; another restore would put those back\n");
  }
  return kExitSuccess;
}

}  // namespace cli
