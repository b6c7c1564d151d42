// merge and import: entries from other files into the phrase file, as TableMerge settles them.
#include <cstdint>
#include <memory>

#include "cli/commands.h"
#include "cli/conflict_copies.h"
#include "cli/display_text.h"
#include "cli/exit_status.h"
#include "cli/file_bytes.h"
#include "cli/formats/phrase_formats.h"
#include "cli/phrase_file_session.h"
#include "cli/record_import.h"
#include "cli/table_entries.h"
#include "cli/table_merge.h"

namespace cli {

namespace {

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

// Settles the merge, saves what it changed, shows its lines and its summary; the exit status.
int Finish(PhraseFileSession& session, TableMerge& merge, bool force, const ToolStreams& streams) {
  merge.Settle();
  int status = kExitSuccess;
  std::string outcome = "nothing to change";
  if (merge.Changed()) {
    status = session.Save(force);
    outcome = status == kExitSuccess ? "saved" : "not saved";
  }
  WriteText(streams.out, merge.Log());
  WriteText(streams.out, session.SavePath() + ": " + merge.Summary() + "; " + outcome + "\n");
  if (status != kExitSuccess) return status;
  return merge.Conflicts() > 0 || merge.LeftOut() > 0 ? kExitProblemFound : kExitSuccess;
}

}  // namespace

int RunMerge(const CommonOptions& common, const MergeOptions& options, const ToolStreams& streams) {
  if (options.sources.empty() && !options.conflictCopies) {
    ReportError(streams, "merge", "name the files to take entries from, or --conflict-copies");
    return kExitFailure;
  }
  PhraseFileSession session(common.file, common.encoding, streams);
  if (!session.Open(PhraseFileSession::Missing::kIsEmpty)) return kExitFailure;
  std::vector<std::string> sources = options.sources;
  if (options.conflictCopies) {
    const std::vector<std::string> copies = ConflictCopiesOf(session.SavePath());
    if (copies.empty()) {
      WriteText(streams.out, session.SavePath() + ": no conflict copies beside it\n");
    }
    sources.insert(sources.end(), copies.begin(), copies.end());
  }
  // Every other file is read before anything changes, so one that cannot be read stops all.
  std::vector<std::unique_ptr<PhraseFileSession>> others;
  for (const std::string& source : sources) {
    // Each in the encoding its own bytes tell.
    others.push_back(std::make_unique<PhraseFileSession>(source, "auto", streams));
    if (!others.back()->Open(PhraseFileSession::Missing::kIsError)) return kExitFailure;
  }
  TableMerge merge(&session.Table(), session.Text(), options.preferTheirs, streams);
  for (const auto& other : others) {
    CPhraseTable& table = other->Table();
    for (int32_t index = 0; index < table.m_count; ++index) {
      const PhraseEntry& entry = *table.GetAt(index);
      const std::string comp(CompOf(entry));
      std::string phrase;
      if (!InEncodingOf(session, other->Text(), PhraseOf(entry), &phrase)) {
        merge.LeaveOut(
            other->LoadPath(), comp,
            std::string("its phrase cannot be written in ") + session.Text().EncodingName());
        continue;
      }
      merge.Offer({.comp = comp, .phrase = phrase, .source = other->LoadPath()});
    }
  }
  return Finish(session, merge, common.force, streams);
}

int RunImport(const CommonOptions& common, const ImportOptions& options,
              const ToolStreams& streams) {
  PhraseFileSession session(common.file, common.encoding, streams);
  if (!session.Open(PhraseFileSession::Missing::kIsEmpty)) return kExitFailure;
  // Every input is read before anything changes, so one that cannot be read stops all.
  std::vector<std::string> inputs;
  for (const std::string& input : options.inputs) {
    std::string error;
    if (!ReadFileBytes(input, &inputs.emplace_back(), &error)) {
      ReportError(streams, input, error);
      return kExitFailure;
    }
  }
  TableMerge merge(&session.Table(), session.Text(), options.preferTheirs, streams);
  for (size_t i = 0; i < inputs.size(); ++i) {
    RecordImport import(options, options.inputs[i], static_cast<int32_t>(i), session.Text(), merge);
    import.Run(inputs[i]);
  }
  return Finish(session, merge, common.force, streams);
}

}  // namespace cli
