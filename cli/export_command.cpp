#include <memory>

#include "cli/commands.h"
#include "cli/display_text.h"
#include "cli/entry_export.h"
#include "cli/exit_status.h"
#include "cli/formats/phrase_formats.h"
#include "cli/phrase_file_session.h"
#include "cli/table_entries.h"
#include "phrases/file_replacement.h"

namespace cli {

namespace {

// Text as the new contents of a file that a CFileReplacement puts in place.
class ReplacementSink : public TextSink {
 public:
  explicit ReplacementSink(CDescriptorWriter& writer) : m_writer(writer) {}
  // A failed write sticks in the writer, and Commit then fails.
  void Put(std::string_view text) override { m_writer.Write(text.data(), text.size()); }

 private:
  CDescriptorWriter& m_writer;
};

// Stock Rime schemas spell codes with a-z only; a comp with "." or "-" is written but cannot be
// typed there unless the schema's alphabet takes those characters.
void WarnOfUntypableRimeCodes(CPhraseTable& table, const std::string& path,
                              const ToolStreams& streams) {
  int64_t count = 0;
  std::string first;
  for (int32_t index = 0; index < table.m_count; ++index) {
    const std::string_view comp = CompOf(*table.GetAt(index));
    if (comp.find_first_of(".-") == std::string_view::npos) continue;
    if (count++ == 0) first = comp;
  }
  if (count == 0) return;
  ReportError(streams, path,
              std::to_string(count) + (count == 1 ? " comp holds" : " comps hold") +
                  " \".\" or \"-\" (the first: " + InQuotes(DisplayText(first)) +
                  "), which stock Rime schemas do not type; written all the same, for a schema "
                  "whose alphabet has them");
}

}  // namespace

int RunExport(const CommonOptions& common, const ExportOptions& options,
              const ToolStreams& streams) {
  PhraseFileSession session(common.file, common.encoding, streams);
  if (!session.Open(PhraseFileSession::Missing::kIsError)) return kExitFailure;
  const bool toFile = !options.output.empty() && options.output != "-";
  // A file is replaced only once all of it is written, as Save replaces the phrase file.
  CFileReplacement replacement;
  if (toFile && !replacement.Begin(options.output.c_str())) {
    ReportError(streams, options.output, "cannot be written");
    return kExitFailure;
  }
  StreamSink toOutput(streams.out);
  ReplacementSink toReplacement(replacement.Writer());
  TextSink& sink = toFile ? static_cast<TextSink&>(toReplacement) : toOutput;
  const std::unique_ptr<PhraseWriter> writer = MakePhraseWriter(options.format, sink);
  CPhraseTable& table = session.Table();
  const int64_t leftOut =
      WriteEntries(table, nullptr, *writer, session.Text(), session.LoadPath(), streams);
  const int64_t written = table.m_count - leftOut;
  if (options.format == PhraseFormat::kRime) {
    WarnOfUntypableRimeCodes(table, session.LoadPath(), streams);
  }
  if (toFile) {
    if (!replacement.Commit()) {
      const std::string keptCopy = replacement.KeptCopyPath();
      ReportError(streams, options.output,
                  keptCopy.empty() ? "cannot be written; it is as it was"
                                   : "cannot be written; its old contents are in " + keptCopy);
      return kExitFailure;
    }
    WriteText(streams.out, options.output + ": " + std::to_string(written) +
                               (written == 1 ? " entry" : " entries") + " written, " +
                               std::to_string(leftOut) + " left out\n");
  }
  return leftOut > 0 ? kExitProblemFound : kExitSuccess;
}

}  // namespace cli
