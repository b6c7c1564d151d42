#include <algorithm>
#include <memory>

#include "cli/commands.h"
#include "cli/entry_export.h"
#include "cli/exit_status.h"
#include "cli/formats/phrase_formats.h"
#include "cli/output_sink.h"
#include "cli/phrase_file_session.h"
#include "cli/table_entries.h"
#include "phrases/text_matcher.h"

namespace cli {

namespace {

// The indexes of the entries whose comp begins with `prefix` and that `match` finds, in order.
std::vector<int32_t> SelectEntries(CPhraseTable& table, const std::string& prefix,
                                   const CTextMatcher& match) {
  std::vector<int32_t> selected;
  for (int32_t index = FirstEntryNotBefore(table, prefix); index < table.m_count; ++index) {
    const PhraseEntry& entry = *table.GetAt(index);
    if (CompOf(entry).substr(0, prefix.size()) != prefix) break;
    if (match.Matches(entry)) selected.push_back(index);
  }
  return selected;
}

// Comps in a column as wide as the longest, then the phrases.
void ListAsText(CPhraseTable& table, const std::vector<int32_t>& selected, const FileText& text,
                TextSink& out) {
  int width = 0;
  for (const int32_t index : selected) width = std::max<int>(width, table.GetAt(index)->compLen);
  std::string line;
  for (const int32_t index : selected) {
    const PhraseEntry& entry = *table.GetAt(index);
    line.assign(CompOf(entry));
    line.append(static_cast<size_t>(width - entry.compLen) + 2, ' ');
    text.AppendPhraseForPeople(&line, PhraseOf(entry));
    line.push_back('\n');
    out.Put(line);
  }
}

}  // namespace

int RunList(const CommonOptions& common, const ListOptions& options, const ToolStreams& streams) {
  PhraseFileSession session(common.file, common.encoding, streams);
  if (!session.Open(PhraseFileSession::Missing::kIsError)) return kExitFailure;
  const FileText& text = session.Text();
  // The text is looked for in the bytes of the file's encoding, as the editor's Find does.
  std::string grep;
  std::string refusal;
  if (!text.FromUtf8(options.grep, &grep, &refusal)) {
    ReportError(streams, "--grep", refusal);
    return kExitFailure;
  }
  const CTextMatcher match(grep.data(), static_cast<int32_t>(grep.size()), false,
                           CharacterLengthIn(text.Encoding()));
  CPhraseTable& table = session.Table();
  const std::vector<int32_t> selected = SelectEntries(table, options.prefix, match);
  PhraseFormat format;
  if (!FormatFromName(options.format, &format)) {
    StreamSink out(streams.out);
    ListAsText(table, selected, text, out);
    return kExitSuccess;
  }
  const std::unique_ptr<TextSink> out = MakeOutputSink(streams.out);
  const std::unique_ptr<PhraseWriter> writer = MakePhraseWriter(format, *out);
  const int64_t leftOut =
      WriteEntries(table, &selected, *writer, text, session.LoadPath(), streams);
  return leftOut > 0 ? kExitProblemFound : kExitSuccess;
}

}  // namespace cli
