#include "ui/save_questions.h"

#include <string>

#include "platform/dialog.h"
#include "platform/message_box.h"
#include "res/resource_ids.h"

using platform::MessageBoxStyle;
using platform::ShowMessageBox;

namespace {

bool AnsweredOk(int stringId, std::initializer_list<const char*> arguments = {}) {
  return ShowMessageBox(stringId, MessageBoxStyle::kQuestionOkCancel, arguments) == platform::kIdOk;
}

}  // namespace

void CSaveQuestions::AfterLoad(CPhraseTable& table, const PhraseFileLocation& location) {
  if (location.savePath != location.loadPath) {
    table.m_fileIdentity = FileIdentity::OfPath(location.savePath.c_str());
  }
  if (table.m_readStoppedOnError) ShowMessageBox(kIdsFileReadIncomplete, MessageBoxStyle::kOk);
}

bool CSaveQuestions::ConfirmSave(const CPhraseTable& table, const PhraseFileLocation& location) {
  // A file that another program changed is no longer the one the other questions are about.
  if (table.HasFileChanged(location.savePath.c_str())) return AnsweredOk(kIdsFileChanged);
  // A first Save to the user's own copy leaves the file that was read as it is.
  if (location.savePath != location.loadPath) return true;
  if (table.m_readStoppedOnError && !AnsweredOk(kIdsSaveOverIncompleteFile)) return false;
  if (table.m_skippedLineCount == 0 || m_skippedLinesAccepted) return true;
  const std::string count = std::to_string(table.m_skippedLineCount);
  const std::string first = std::to_string(table.m_firstSkippedLine);
  const bool accepted = table.m_skippedLineCount == 1
                            ? AnsweredOk(kIdsSaveDropsLine, {first.c_str()})
                            : AnsweredOk(kIdsSaveDropsLines, {count.c_str(), first.c_str()});
  m_skippedLinesAccepted = accepted;
  return accepted;
}
