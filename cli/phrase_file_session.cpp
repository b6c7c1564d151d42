#include "cli/phrase_file_session.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "cli/exit_status.h"
#include "cli/file_bytes.h"
#include "cli/file_problem_text.h"
#include "cli/unfinished_save_text.h"
#include "cli/utf8_check.h"
#include "phrases/encoding_detector.h"
#include "phrases/utf8.h"

namespace cli {

namespace {

bool g_keepTablesUntilExit = false;

// The tables kept until the process ends, reachable from here.
std::vector<std::unique_ptr<CPhraseTable>>& TablesKeptUntilExit() {
  static auto* tables = new std::vector<std::unique_ptr<CPhraseTable>>;
  return *tables;
}

PhraseFileLocation LocationOf(const std::string& filePath) {
  if (!filePath.empty()) return {filePath, filePath};
  return LocatePhraseFile(RunningExecutableDirectory());
}

}  // namespace

PhraseFileSession::PhraseFileSession(const std::string& filePath, const std::string& encoding,
                                     const ToolStreams& streams)
    : m_isEditorsFile(filePath.empty()),
      m_location(LocationOf(filePath)),
      m_encoding(EncodingOfOption(encoding)),
      m_readsUtf16(encoding == kUtf16Option),
      m_streams(streams) {}

void KeepTablesUntilExit() {
  g_keepTablesUntilExit = true;
}

PhraseFileSession::~PhraseFileSession() {
  if (!g_keepTablesUntilExit) return;
  try {
    TablesKeptUntilExit().push_back(std::move(m_table));
  } catch (const std::bad_alloc&) {
    // Then the table is freed after all.
  }
}

bool PhraseFileSession::Open(Missing missing) {
  // The file may hold only part of what it held before such a Save.
  for (const UnfinishedSaveCopy& copy : FindUnfinishedSaveCopies(LoadPath().c_str())) {
    ReportError(m_streams, LoadPath(),
                UnfinishedSaveText(copy) + "; the file may lack entries, and " + kRestoreHint);
  }
  bool isMissing = false;
  // The table is empty before its Load: what Load finds of the phrases it takes holds for all.
  CUtf8StreamCheck phrasesUtf8(IsValidLongUtf8);
  bool loaded = false;
  std::string error;
  if (!CanReadFile(LoadPath(), &isMissing, &error)) {
    if (!isMissing || (missing == Missing::kIsError && !m_isEditorsFile)) {
      ReportError(m_streams, LoadPath(), error);
      return false;
    }
    // Nothing is read from a file that is not there: the file meant is the one the first
    // change makes, the user's own for an installed copy, and that is the one messages name.
    m_location.loadPath = m_location.savePath;
  } else if (const std::optional<Utf16ByteOrder> order = DetectFileUtf16(LoadPath().c_str())) {
    if (!m_readsUtf16) {
      ReportError(m_streams, LoadPath(),
                  std::string("is in UTF-16, which the editor cannot read; ") +
                      "tarnel-phrases convert --from utf-16 --to utf-8 converts it");
      return false;
    }
    if (!LoadUtf16(*order)) return false;
  } else if (m_readsUtf16) {
    ReportError(m_streams, LoadPath(), "is not in UTF-16");
    return false;
  } else if (!(loaded = m_table->Load(LoadPath().c_str(), &phrasesUtf8) > 0) &&
             m_table->m_openFailure.problem != FileProblem::kNone) {
    // Load refuses more than the look above: a link that Save would not follow.
    ReportError(m_streams, LoadPath(),
                "cannot be read: " + FileFailureText(m_table->m_openFailure));
    return false;
  }
  if (m_readsUtf16) m_encoding = TextEncoding::kUtf8;
  if (m_encoding) {
    m_text = std::make_unique<FileText>(*m_encoding);
    return true;
  }
  // The decision has looked at every phrase already; the exports need not look again.
  m_decision =
      DetectTableEncoding(*m_table, LocaleEncoding(), loaded && phrasesUtf8.IsValidToTheEnd());
  m_text = std::make_unique<FileText>(m_decision->encoding, m_decision->everyLineDecodes);
  return true;
}

bool PhraseFileSession::LoadUtf16(Utf16ByteOrder order) {
  // What a later Save compares the file with is the file as it was read.
  const FileIdentity identity = FileIdentity::OfPath(LoadPath().c_str());
  std::string bytes;
  std::string utf8;
  std::string error;
  if (!ReadFileBytes(LoadPath(), &bytes, &error) || !Utf16ToUtf8(bytes, order, &utf8, &error)) {
    ReportError(m_streams, LoadPath(), error);
    return false;
  }
  // Load reads files; the UTF-8 text goes through one of its own, removed at once.
  std::string path = (std::filesystem::temp_directory_path() / "tarnel-utf16.XXXXXX").string();
  const int descriptor = mkstemp(path.data());
  FILE* file = descriptor >= 0 ? fdopen(descriptor, "wb") : nullptr;
  bool written = file != nullptr && std::fwrite(utf8.data(), 1, utf8.size(), file) == utf8.size();
  if (file != nullptr) written = std::fclose(file) == 0 && written;
  if (written) m_table->Load(path.c_str());
  if (descriptor >= 0) std::remove(path.c_str());
  if (!written) {
    ReportError(m_streams, LoadPath(),
                "cannot be converted: no room for its text in " +
                    std::filesystem::temp_directory_path().string());
    return false;
  }
  m_table->m_fileIdentity = identity;
  return true;
}

std::string PhraseFileSession::ReasonToAsk() {
  if (const std::vector<UnfinishedSaveCopy> copies = FindUnfinishedSaveCopies(SavePath().c_str());
      !copies.empty()) {
    return UnfinishedSaveText(copies.front()) + "; saving would make the file as it is now " +
           "final (" + kRestoreHint + ")";
  }
  const std::string changed = FileFailureText({FileProblem::kChangedByAnotherProgram}) +
                              "; saving would replace those changes";
  // A first save to the user's own copy replaces nothing, unless that copy appeared meanwhile.
  if (SavePath() != LoadPath()) {
    return FileIdentity::OfPath(SavePath().c_str()).exists ? changed : "";
  }
  if (m_table->HasFileChanged(SavePath().c_str())) return changed;
  if (m_table->m_readStoppedOnError) {
    return "the file could not be read to its end; saving would keep only the entries read";
  }
  if (m_table->m_skippedLineCount > 0) {
    const int32_t count = m_table->m_skippedLineCount;
    return std::to_string(count) + (count == 1 ? " line" : " lines") +
           " of the file, the first at line " + std::to_string(m_table->m_firstSkippedLine) + ", " +
           (count == 1 ? "is no entry and" : "are no entries and") +
           " would be left out (tarnel-phrases check shows them)";
  }
  return "";
}

int PhraseFileSession::Save(bool force, CPhraseTable* replacement) {
  const std::string reason = ReasonToAsk();
  if (!reason.empty() && !force) return RefuseSave(reason);
  if (!PrepareSaveDirectory(SavePath())) {
    ReportError(m_streams, SavePath(), "cannot make the directory it belongs in");
    return kExitFailure;
  }
  CPhraseTable& table = replacement != nullptr ? *replacement : *m_table;
  // The file asked about above may change before the Save holds its lock; under the lock the
  // Save replaces only the file that was read, unless forced. A first save to the user's own
  // copy replaces no file at all.
  const FileIdentity readFile = SavePath() == LoadPath() ? m_table->m_fileIdentity : FileIdentity{};
  const char* path = SavePath().c_str();
  if (force ? table.Save(path) : table.SaveOver(path, readFile)) return kExitSuccess;
  const FileFailure& failure = table.SaveFailure();
  if (failure.problem == FileProblem::kChangedByAnotherProgram) {
    return RefuseSave(FileFailureText(failure) + "; saving would replace those changes");
  }
  const std::string& keptCopy = table.OldContentsCopyPath();
  ReportError(
      m_streams, SavePath(),
      keptCopy.empty()
          ? "cannot be saved (" + FileFailureText(failure) + "); the file on disk is as it was"
          : "cannot be saved (" + FileFailureText(failure) +
                "), and its old contents could not be put back; they are in " + keptCopy);
  return kExitFailure;
}

int PhraseFileSession::RefuseSave(const std::string& reason) {
  ReportError(m_streams, SavePath(), "not saved: " + reason + "; --force saves all the same");
  return kExitProblemFound;
}

}  // namespace cli
