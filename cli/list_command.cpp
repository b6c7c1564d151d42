#include <algorithm>
#include <cstring>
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

// The entries whose comp begins with `prefix` and that `match` finds, in order; every entry
// from the first with the prefix matches an empty text.
std::vector<const PhraseEntry*> SelectEntries(CPhraseTable& table, const std::string& prefix,
                                              const CTextMatcher& match, bool matchesAll) {
  std::vector<const PhraseEntry*> selected;
  const int32_t first = FirstEntryNotBefore(table, prefix);
  // Room for every entry from the first on at once: room made step by step is copied over
  // and over into fresh memory.
  selected.reserve(static_cast<size_t>(table.m_count - first));
  VisitEntriesFrom(table, first, [&](const PhraseEntry& entry) {
    if (CompOf(entry).substr(0, prefix.size()) != prefix) return false;
    if (matchesAll || match.Matches(entry)) selected.push_back(&entry);
    return true;
  });
  return selected;
}

// Comps in a column as wide as the longest, then the phrases. Each line is written straight into
// the sink's buffer: the comp and the spaces after it in moves of a fixed size (what follows
// each overwrites the bytes moved past its end), a phrase that shows as it is in one copy.
void ListAsText(const std::vector<const PhraseEntry*>& selected, const FileText& text,
                TextSink& out) {
  int width = 0;
  for (const PhraseEntry* entry : selected) width = std::max<int>(width, entry->compLen);
  const size_t phraseColumn = static_cast<size_t>(width) + 2;
  static constexpr char kSpaces[] = "                        ";
  constexpr size_t kSpacesMove = sizeof(kSpaces) - 1;
  static_assert(kSpacesMove >= CPhraseTable::kMaxCompLen + 2);
  // Room for the moves of the comp and the spaces, whatever the comp's length.
  constexpr size_t kLineStart = CPhraseTable::kMaxCompLen + kSpacesMove;
  std::string shown;
  for (const PhraseEntry* entry : selected) {
    const std::string_view phrase = PhraseOf(*entry);
    const bool asItIs = text.PhraseShowsAsItIs(phrase);
    if (!asItIs) {
      shown.clear();
      text.AppendPhraseForPeople(&shown, phrase);
    }
    const std::string_view line = asItIs ? phrase : shown;
    char* const start = out.Room(std::max(kLineStart, phraseColumn + line.size() + 1));
    static_assert(sizeof(entry->comp) <= kLineStart);
    std::memcpy(start, entry->comp, sizeof(entry->comp));
    std::memcpy(start + entry->compLen, kSpaces, kSpacesMove);
    std::memcpy(start + phraseColumn, line.data(), line.size());
    char* const end = start + phraseColumn + line.size();
    *end = '\n';
    out.Added(end + 1);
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
  const std::vector<const PhraseEntry*> selected =
      SelectEntries(table, options.prefix, match, grep.empty());
  PhraseFormat format;
  if (!FormatFromName(options.format, &format)) {
    StreamSink out(streams.out);
    ListAsText(selected, text, out);
    return kExitSuccess;
  }
  const std::unique_ptr<TextSink> out = MakeOutputSink(streams.out);
  const std::unique_ptr<PhraseWriter> writer = MakePhraseWriter(format, *out);
  const int64_t leftOut =
      WriteEntries(table, &selected, *writer, text, session.LoadPath(), streams);
  return leftOut > 0 ? kExitProblemFound : kExitSuccess;
}

}  // namespace cli
