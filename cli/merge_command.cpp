// merge and import: entries from other files into the phrase file, as TableMerge settles them.
#include <cstdint>
#include <memory>

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/file_bytes.h"
#include "cli/formats/phrase_formats.h"
#include "cli/phrase_file_session.h"
#include "cli/table_entries.h"
#include "cli/table_merge.h"

namespace cli {

namespace {

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Saves what the merge changed, shows its lines and its summary; the exit status.
int Finish(PhraseFileSession& session, const TableMerge& merge, bool force, bool problems,
           const ToolStreams& streams) {
  int status = kExitSuccess;
  std::string outcome = "nothing to change";
  if (merge.Changed()) {
    status = session.Save(force);
    outcome = status == kExitSuccess ? "saved" : "not saved";
  }
  WriteText(streams.out, merge.Log());
  WriteText(streams.out, session.SavePath() + ": " + merge.Summary() + "; " + outcome + "\n");
  if (status != kExitSuccess) return status;
  return merge.Conflicts() > 0 || problems ? kExitProblemFound : kExitSuccess;
}

}  // namespace

int RunMerge(const CommonOptions& common, const MergeOptions& options, const ToolStreams& streams) {
  PhraseFileSession session(common.file, streams);
  if (!session.Open(PhraseFileSession::Missing::kIsEmpty)) return kExitFailure;
  // Every other file is read before anything changes, so one that cannot be read stops all.
  std::vector<std::unique_ptr<PhraseFileSession>> others;
  for (const std::string& source : options.sources) {
    others.push_back(std::make_unique<PhraseFileSession>(source, streams));
    if (!others.back()->Open(PhraseFileSession::Missing::kIsError)) return kExitFailure;
  }
  TableMerge merge(&session.Table(), options.preferTheirs, streams);
  bool refused = false;
  for (const auto& other : others) {
    CPhraseTable& table = other->Table();
    for (int32_t index = 0; index < table.m_count; ++index) {
      const PhraseEntry& entry = *table.GetAt(index);
      refused |=
          !merge.Offer(std::string(CompOf(entry)), std::string(PhraseOf(entry)), other->LoadPath());
    }
  }
  return Finish(session, merge, common.force, refused, streams);
}

int RunImport(const CommonOptions& common, const ImportOptions& options,
              const ToolStreams& streams) {
  PhraseFormat format;
  if (!FormatFromName(options.format, &format)) {
    ReportError(streams, options.format, "no such format");
    return kExitFailure;
  }
  PhraseFileSession session(common.file, streams);
  if (!session.Open(PhraseFileSession::Missing::kIsEmpty)) return kExitFailure;
  std::vector<ImportedRecords> inputs;
  for (const std::string& input : options.inputs) {
    std::string bytes;
    std::string error;
    if (!ReadFileBytes(input, &bytes, &error)) {
      ReportError(streams, input, error);
      return kExitFailure;
    }
    inputs.push_back(ReadPhraseRecords(format, bytes));
  }
  TableMerge merge(&session.Table(), options.preferTheirs, streams);
  bool problems = false;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const std::string& input = options.inputs[i];
    const std::vector<ImportProblem>& unread = inputs[i].problems;
    auto nextProblem = unread.begin();
    // Told in the order of the lines, what made no record and what the table refused alike.
    const auto reportProblemsBefore = [&](int64_t line) {
      for (; nextProblem != unread.end() && nextProblem->line < line; ++nextProblem) {
        ReportError(streams, input + ":" + std::to_string(nextProblem->line), nextProblem->message);
        problems = true;
      }
    };
    for (ImportRecord& record : inputs[i].records) {
      reportProblemsBefore(record.line);
      if (options.lowercase) {
        for (char& c : record.comp) c = LowerAscii(c);
      }
      problems |=
          !merge.Offer(record.comp, record.phrase, input + ":" + std::to_string(record.line));
    }
    reportProblemsBefore(INT64_MAX);
  }
  return Finish(session, merge, common.force, problems, streams);
}

}  // namespace cli
