#include <algorithm>
#include <memory>

#include "cli/commands.h"
#include "cli/display_text.h"
#include "cli/exit_status.h"
#include "cli/formats/phrase_formats.h"
#include "cli/phrase_file_session.h"
#include "cli/table_entries.h"
#include "cli/text_match.h"

namespace cli {

namespace {

// The indexes of the entries whose comp begins with `prefix` and that hold `grep`, in order.
std::vector<int32_t> SelectEntries(CPhraseTable& table, const ListOptions& options) {
  std::vector<int32_t> selected;
  const TextMatch match(options.grep);
  for (int32_t index = FirstEntryNotBefore(table, options.prefix); index < table.m_count; ++index) {
    const PhraseEntry& entry = *table.GetAt(index);
    if (CompOf(entry).substr(0, options.prefix.size()) != options.prefix) break;
    if (match.Matches(CompOf(entry)) || match.Matches(PhraseOf(entry))) selected.push_back(index);
  }
  return selected;
}

// Comps in a column as wide as the longest, then the phrases.
void ListAsText(CPhraseTable& table, const std::vector<int32_t>& selected, FILE* out) {
  int width = 0;
  for (const int32_t index : selected) width = std::max<int>(width, table.GetAt(index)->compLen);
  std::string line;
  for (const int32_t index : selected) {
    const PhraseEntry& entry = *table.GetAt(index);
    line.assign(CompOf(entry));
    line.append(static_cast<size_t>(width - entry.compLen) + 2, ' ');
    line.append(DisplayText(PhraseOf(entry)));
    line.push_back('\n');
    WriteText(out, line);
  }
}

}  // namespace

int RunList(const CommonOptions& common, const ListOptions& options, const ToolStreams& streams) {
  PhraseFileSession session(common.file, streams);
  if (!session.Open(PhraseFileSession::Missing::kIsError)) return kExitFailure;
  CPhraseTable& table = session.Table();
  const std::vector<int32_t> selected = SelectEntries(table, options);
  PhraseFormat format;
  if (!FormatFromName(options.format, &format)) {
    ListAsText(table, selected, streams.out);
    return kExitSuccess;
  }
  const std::unique_ptr<PhraseWriter> writer = MakePhraseWriter(format, streams.out);
  int status = kExitSuccess;
  for (const int32_t index : selected) {
    const PhraseEntry& entry = *table.GetAt(index);
    const char* refusal = writer->Refusal(CompOf(entry), PhraseOf(entry));
    if (refusal == nullptr) {
      writer->Write(CompOf(entry), PhraseOf(entry));
      continue;
    }
    ReportError(streams, session.LoadPath(),
                "left out \"" + DisplayText(CompOf(entry)) + "\": " + refusal);
    status = kExitProblemFound;
  }
  writer->Finish();
  return status;
}

}  // namespace cli
