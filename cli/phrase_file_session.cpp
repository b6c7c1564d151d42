#include "cli/phrase_file_session.h"

#include <unistd.h>

#include <climits>

#include "cli/exit_status.h"
#include "cli/file_bytes.h"

namespace cli {

namespace {

// The directory of the running executable, as the editor takes its own.
std::string ExecutableDirectory() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (length <= 0) return ".";
  const std::string executable(path, static_cast<size_t>(length));
  const std::string::size_type separator = executable.rfind('/');
  return separator == 0 ? "/" : executable.substr(0, separator);
}

PhraseFileLocation LocationOf(const std::string& filePath) {
  if (!filePath.empty()) return {filePath, filePath};
  return LocatePhraseFile(ExecutableDirectory());
}

}  // namespace

PhraseFileSession::PhraseFileSession(const std::string& filePath, const ToolStreams& streams)
    : m_location(LocationOf(filePath)), m_streams(streams) {}

bool PhraseFileSession::Open(Missing missing) {
  bool isMissing = false;
  std::string error;
  if (!CanReadFile(LoadPath(), &isMissing, &error)) {
    if (isMissing && missing == Missing::kIsEmpty) return true;
    ReportError(m_streams, LoadPath(), error);
    return false;
  }
  m_table.Load(LoadPath().c_str());
  return true;
}

int PhraseFileSession::Save(bool force) {
  static_cast<void>(force);
  if (!PrepareSaveDirectory(SavePath())) {
    ReportError(m_streams, SavePath(), "cannot make the directory it belongs in");
    return kExitFailure;
  }
  if (!m_table.Save(SavePath().c_str())) {
    ReportError(m_streams, SavePath(), "cannot be saved; the file on disk is as it was");
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace cli
