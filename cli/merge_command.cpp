// merge and import: entries from other files into the phrase file, as TableMerge settles them.
#include <cstdint>
#include <memory>

#include "cli/commands.h"
#include "cli/display_text.h"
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

// `phrase`, in the encoding `from`, in the encoding of the session's file.
bool InEncodingOf(const PhraseFileSession& session, const FileText& from, std::string_view phrase,
                  std::string* bytes) {
  // The same encoding keeps the bytes as they are, also those that are no characters.
  if (from.Encoding() == session.Text().Encoding()) {
    bytes->assign(phrase);
    return true;
  }
  std::string buffer;
  std::string_view text;
  std::string refusal;
  return from.ToUtf8(phrase, &buffer, &text) && session.Text().FromUtf8(text, bytes, &refusal);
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
  PhraseFileSession session(common.file, common.encoding, streams);
  if (!session.Open(PhraseFileSession::Missing::kIsEmpty)) return kExitFailure;
  // Every other file is read before anything changes, so one that cannot be read stops all.
  std::vector<std::unique_ptr<PhraseFileSession>> others;
  for (const std::string& source : options.sources) {
    // Each in the encoding its own bytes tell.
    others.push_back(std::make_unique<PhraseFileSession>(source, "auto", streams));
    if (!others.back()->Open(PhraseFileSession::Missing::kIsError)) return kExitFailure;
  }
  TableMerge merge(&session.Table(), session.Text(), options.preferTheirs, streams);
  bool refused = false;
  for (const auto& other : others) {
    CPhraseTable& table = other->Table();
    for (int32_t index = 0; index < table.m_count; ++index) {
      const PhraseEntry& entry = *table.GetAt(index);
      const std::string comp(CompOf(entry));
      std::string phrase;
      if (!InEncodingOf(session, other->Text(), PhraseOf(entry), &phrase)) {
        ReportError(streams, other->LoadPath(),
                    "left out \"" + comp + "\": its phrase cannot be written in " +
                        session.Text().EncodingName());
        refused = true;
        continue;
      }
      refused |= !merge.Offer(comp, phrase, other->LoadPath());
    }
  }
  return Finish(session, merge, common.force, refused, streams);
}

int RunImport(const CommonOptions& common, const ImportOptions& options,
              const ToolStreams& streams) {
  PhraseFileSession session(common.file, common.encoding, streams);
  if (!session.Open(PhraseFileSession::Missing::kIsEmpty)) return kExitFailure;
  std::vector<ImportedRecords> inputs;
  for (const std::string& input : options.inputs) {
    std::string bytes;
    std::string error;
    if (!ReadFileBytes(input, &bytes, &error)) {
      ReportError(streams, input, error);
      return kExitFailure;
    }
    inputs.push_back(ReadPhraseRecords(options.format, bytes));
  }
  TableMerge merge(&session.Table(), session.Text(), options.preferTheirs, streams);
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
      std::string lowered = record.comp;
      for (char& c : lowered) c = LowerAscii(c);
      if (options.lowercase) {
        record.comp = lowered;
      } else if (lowered != record.comp && CPhraseTable::IsValidComp(lowered.c_str())) {
        ReportError(streams, input + ":" + std::to_string(record.line),
                    "left out \"" + DisplayText(record.comp) +
                        "\": a comp has no capitals; --lowercase makes them small");
        problems = true;
        continue;
      }
      const std::string source = input + ":" + std::to_string(record.line);
      std::string phrase;
      std::string refusal;
      if (!session.Text().FromUtf8(record.phrase, &phrase, &refusal)) {
        ReportError(streams, source, "left out \"" + DisplayText(record.comp) + "\": " + refusal);
        problems = true;
        continue;
      }
      problems |= !merge.Offer(record.comp, phrase, source);
    }
    reportProblemsBefore(INT64_MAX);
  }
  return Finish(session, merge, common.force, problems, streams);
}

}  // namespace cli
