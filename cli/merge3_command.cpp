// merge3: a three-way merge of phrase files, entry by entry, as a version control system's
// merge driver runs it.
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/display_text.h"
#include "cli/exit_status.h"
#include "cli/phrase_file_session.h"
#include "cli/table_entries.h"
#include "phrases/entry_merge.h"

namespace cli {

namespace {

// A side's phrase for a conflict line: quoted, or "none" where that side removed the entry.
std::string Shown(const FileText& text, const std::optional<std::string>& phrase) {
  return phrase ? InQuotes(text.ForPeople(*phrase, kShownLineCharacters)) : "none";
}

}  // namespace

int RunMerge3(const CommonOptions& common, const Merge3Options& options,
              const ToolStreams& streams) {
  if (!common.file.empty()) {
    ReportError(streams, common.file, "merge3 writes OURS; --file has no place beside it");
    return kExitFailure;
  }
  // Every version is read before anything changes, so one that cannot be read stops all.
  PhraseFileSession ours(options.ours, common.encoding, streams);
  PhraseFileSession base(options.base, "auto", streams);
  PhraseFileSession theirs(options.theirs, "auto", streams);
  if (!ours.Open(PhraseFileSession::Missing::kIsError) ||
      !base.Open(PhraseFileSession::Missing::kIsError) ||
      !theirs.Open(PhraseFileSession::Missing::kIsError)) {
    return kExitFailure;
  }
  // The versions of one file are compared byte for byte, in whatever encoding they share.
  const EntryMerge merge = MergeChanges(ours.Table(), ChangesBetween(base.Table(), theirs.Table()));
  if (!merge.complete) {
    ReportError(streams, options.ours, "not merged: out of memory; the file is as it was");
    return kExitFailure;
  }
  std::string log;
  for (const EntryChange& conflict : merge.conflicts) {
    const int32_t item = IndexOfComp(ours.Table(), conflict.comp);
    const std::optional<std::string> kept =
        item >= 0 ? std::optional<std::string>(PhraseOf(*ours.Table().GetAt(item))) : std::nullopt;
    log += options.ours + ": conflict over " + DisplayText(conflict.comp) + ": kept " +
           Shown(ours.Text(), kept) + ", not " + Shown(ours.Text(), conflict.after) + " (base " +
           Shown(ours.Text(), conflict.before) + ")\n";
  }
  int status = kExitSuccess;
  std::string outcome = "nothing to change";
  if (merge.taken > 0) {
    status = ours.Save(common.force);
    outcome = status == kExitSuccess ? "saved" : "not saved";
  }
  const size_t conflicts = merge.conflicts.size();
  WriteText(streams.out, log);
  WriteText(streams.out, options.ours + ": " + std::to_string(merge.taken) + " taken from " +
                             options.theirs + ", " + std::to_string(conflicts) +
                             (conflicts == 1 ? " conflict" : " conflicts") + "; " + outcome + "\n");
  if (status != kExitSuccess) return status;
  return conflicts > 0 ? kExitProblemFound : kExitSuccess;
}

}  // namespace cli
