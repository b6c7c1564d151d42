/*
 * Puts the questions and messages around loading and saving the phrase file to the user, and turns
 * the answers into results that the caller acts on. The start-up calls record what a later Save
 * needs: m_fileInUtf16 here, and in the table the identity of the file to be replaced. ConfirmSave
 * compares that identity with the disk first and may go on to ConfirmLosses, which
 * ConfirmMergedSave uses too. Two flags carry answers from one Save to the next, so one object has
 * to serve the whole run. The table is not written here; the callers do that after a yes.
 */
#include "ui/save_questions.h"

#include <string>
#include <vector>

#include "phrases/encoding_detector.h"
#include "phrases/unfinished_save.h"
#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "res/resource_ids.h"
#include "ui/file_problem_words.h"

using platform::MessageBoxStyle;
using platform::QuestionButton;
using platform::ShowMessageBox;

namespace {

// Any result but OK counts as a no, which makes ConfirmLosses stop the Save.
bool AnsweredOk(int stringId, std::initializer_list<const char*> arguments = {}) {
  return ShowMessageBox(stringId, MessageBoxStyle::kQuestionOkCancel, arguments) == platform::kIdOk;
}

// Answers of the questions, apart from the platform's kIdCancel.
constexpr int kIdMerge = 101;
constexpr int kIdOverwrite = 102;
constexpr int kIdKeepMine = 103;
constexpr int kIdKeepTheFiles = 104;
constexpr int kIdPutBack = 105;

constexpr QuestionButton kFileChangedButtons[] = {{kIdsButtonMerge, kIdMerge},
                                                  {kIdsButtonOverwrite, kIdOverwrite},
                                                  {kIdsButtonCancel, platform::kIdCancel}};
constexpr QuestionButton kConflictButtons[] = {{kIdsButtonKeepMine, kIdKeepMine},
                                               {kIdsButtonKeepTheFiles, kIdKeepTheFiles},
                                               {kIdsButtonCancel, platform::kIdCancel}};
// Not Now carries kIdCancel, so AskToPutBack tests for one id and takes every other result as a
// no.
constexpr QuestionButton kPutBackButtons[] = {{kIdsButtonPutBack, kIdPutBack},
                                              {kIdsButtonNotNow, platform::kIdCancel}};

}  // namespace

// The flag is set on both outcomes, but the table is touched only for a UTF-16 file. When Save
// writes to another path, AfterLoad later replaces the identity taken here with that of the other
// file.
bool CSaveQuestions::TellUtf16File(CPhraseTable& table, const std::string& loadPath) {
  m_fileInUtf16 = DetectFileUtf16(loadPath.c_str()).has_value();
  if (!m_fileInUtf16) return false;
  // What a Save compares the file with is the file as it was found.
  table.m_fileIdentity = FileIdentity::OfPath(loadPath.c_str());
  ShowMessageBox(kIdsFileInUtf16, MessageBoxStyle::kOk);
  return true;
}

void CSaveQuestions::OfferToPutBack(const PhraseFileLocation& location) {
  const char* path = location.loadPath.c_str();
  const std::vector<UnfinishedSaveCopy> copies = FindUnfinishedSaveCopies(path);
  if (copies.empty()) return;
  // The newest copy holds what the file held just before the last Save that did not finish.
  const char* copy = copies.front().path.c_str();
  if (!AskToPutBack(copy)) return;
  const FileFailure failure = RestoreUnfinishedSaveCopy(path, copies.front().path);
  // Success is silent. Of the failures, kChangedByAnotherProgram gets a reason worded for the
  // copy; the rest use the general words.
  if (failure.problem == FileProblem::kNone) return;
  const char* reason =
      failure.problem == FileProblem::kChangedByAnotherProgram
          ? platform::FindString(platform::Application::Current().Resources(), kIdsReasonCopyInUse)
          : FileProblemInWords(failure.problem);
  ShowMessageBox(kIdsUnfinishedSaveNotPutBack, MessageBoxStyle::kOk, {reason, copy});
}

bool CSaveQuestions::AskToPutBack(const char* copy) {
  return platform::AskQuestion(kIdsUnfinishedSaveFound, kPutBackButtons, {copy}) == kIdPutBack;
}

void CSaveQuestions::AfterLoad(CPhraseTable& table, const PhraseFileLocation& location) {
  // With one path for both, the identity the table already holds must stand: taking it again here
  // would hide a change made since it was recorded.
  if (location.savePath != location.loadPath) {
    table.m_fileIdentity = FileIdentity::OfPath(location.savePath.c_str());
  }
  if (table.m_openFailure.problem != FileProblem::kNone) {
    ShowMessageBox(kIdsFileUnreadable, MessageBoxStyle::kOk,
                   {FileProblemInWords(table.m_openFailure.problem)});
  }
  if (table.m_readStoppedOnError) ShowMessageBox(kIdsFileReadIncomplete, MessageBoxStyle::kOk);
}

CSaveQuestions::SaveAnswer CSaveQuestions::ConfirmSave(const CPhraseTable& table,
                                                       const PhraseFileLocation& location,
                                                       FileIdentity* replaceable) {
  *replaceable = table.m_fileIdentity;
  // A file that another program changed is no longer the one the other questions are about.
  if (table.HasFileChanged(location.savePath.c_str())) {
    switch (platform::AskQuestion(kIdsFileChanged, kFileChangedButtons)) {
      case kIdMerge:
        return SaveAnswer::kMerge;
      // The identity is read after the answer, because the remembered one no longer matches the
      // disk. ConfirmLosses is skipped, as its questions are about the file that was loaded.
      case kIdOverwrite:
        *replaceable = FileIdentity::OfPath(location.savePath.c_str());
        return SaveAnswer::kSave;
      default:
        return SaveAnswer::kCancel;
    }
  }
  // A first Save to the user's own copy leaves the file that was read as it is.
  if (location.savePath != location.loadPath) return SaveAnswer::kSave;
  return ConfirmLosses(table, location.savePath) ? SaveAnswer::kSave : SaveAnswer::kCancel;
}

// Clearing the flag brings the question about skipped lines up again, even after an earlier OK.
// The new answer then holds for later Saves too.
bool CSaveQuestions::ConfirmMergedSave(const CPhraseTable& table,
                                       const PhraseFileLocation& location) {
  // The lines accepted before were those of another file.
  m_skippedLinesAccepted = false;
  return ConfirmLosses(table, location.savePath);
}

bool CSaveQuestions::ConfirmLosses(const CPhraseTable& table, const std::string& savePath) {
  // Asked at every Save while the copy is there: the Save makes what the file lacks final.
  if (const std::vector<UnfinishedSaveCopy> copies = FindUnfinishedSaveCopies(savePath.c_str());
      !copies.empty() && !AnsweredOk(kIdsSaveOverUnfinishedSave, {copies.front().path.c_str()})) {
    return false;
  }
  // The table stayed empty for a UTF-16 file, so the questions below about reading it are passed
  // over. OK clears the flag and returns true; Cancel leaves it set, and the next Save asks again.
  if (m_fileInUtf16) {
    m_fileInUtf16 = !AnsweredOk(kIdsSaveOverUtf16File);
    return !m_fileInUtf16;
  }
  // Neither this answer nor the next is remembered: as long as the table reports the problem, each
  // Save that gets here asks again.
  if (table.m_openFailure.problem != FileProblem::kNone &&
      !AnsweredOk(kIdsSaveOverUnreadableFile)) {
    return false;
  }
  if (table.m_readStoppedOnError && !AnsweredOk(kIdsSaveOverIncompleteFile)) return false;
  if (table.m_skippedLineCount == 0 || m_skippedLinesAccepted) return true;
  // With 3 skipped lines, the first at 12, the message gets "3" and "12"; with a single one it
  // gets only "12". The strings are locals because the message takes pointers into them.
  const std::string count = std::to_string(table.m_skippedLineCount);
  const std::string first = std::to_string(table.m_firstSkippedLine);
  const bool accepted = table.m_skippedLineCount == 1
                            ? AnsweredOk(kIdsSaveDropsLine, {first.c_str()})
                            : AnsweredOk(kIdsSaveDropsLines, {count.c_str(), first.c_str()});
  m_skippedLinesAccepted = accepted;
  return accepted;
}

// For a count of 1 the question names only the comp; for 5 it gets "5" and the first comp. A
// result that is neither Keep button cancels the merge.
CSaveQuestions::ConflictAnswer CSaveQuestions::AskConflicts(size_t count,
                                                            const std::string& firstComp) {
  const std::string number = std::to_string(count);
  const int answer =
      count == 1 ? platform::AskQuestion(kIdsMergeConflict, kConflictButtons, {firstComp.c_str()})
                 : platform::AskQuestion(kIdsMergeConflicts, kConflictButtons,
                                         {number.c_str(), firstComp.c_str()});
  if (answer == kIdKeepMine) return ConflictAnswer::kKeepMine;
  if (answer == kIdKeepTheFiles) return ConflictAnswer::kKeepTheFiles;
  return ConflictAnswer::kCancel;
}

void CSaveQuestions::TellSaveFailure(const CPhraseTable& table) {
  // When the file holds neither the old contents nor the new, the user must know where the
  // old ones are.
  const std::string& keptCopy = table.OldContentsCopyPath();
  // A kept copy takes precedence over the reason for the failure: only its path is told.
  if (!keptCopy.empty()) {
    ShowMessageBox(kIdsOldContentsKept, MessageBoxStyle::kOk, {keptCopy.c_str()});
    return;
  }
  const char* reason = FileProblemInWords(table.SaveFailure().problem);
  // Without words for the problem, the plain message is shown, since the other one needs a reason
  // to fill in.
  if (reason == nullptr) {
    ShowMessageBox(kIdsSaveFailed, MessageBoxStyle::kOk);
  } else {
    ShowMessageBox(kIdsSaveFailedBecause, MessageBoxStyle::kOk, {reason});
  }
}

void CSaveQuestions::TellDirectoryNotMade() {
  ShowMessageBox(kIdsSaveFailedBecause, MessageBoxStyle::kOk,
                 {platform::FindString(platform::Application::Current().Resources(),
                                       kIdsReasonDirectoryNotMade)});
}
