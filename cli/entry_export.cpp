#include "cli/entry_export.h"

#include <memory>

#include "cli/display_text.h"
#include "cli/export_target.h"
#include "cli/table_entries.h"
#include "file_replacement.h"  // from phrases/posix/ or phrases/windows/
#include "phrases/byte_vectors.h"

namespace cli {

namespace {

// Stock Rime schemas spell codes with a-z only; a comp with "." or "-" is written but cannot be
// typed there unless the schema's alphabet takes those characters.
void WarnOfUntypableRimeCodes(CPhraseTable& table, const std::string& path,
                              const ToolStreams& streams) {
  int64_t count = 0;
  std::string first;
  // Both bytes in one pass: find_first_of would search its set once a byte.
  const auto marksOf = [](byte_vectors::Bytes bytes) {
    return (bytes == byte_vectors::Splat('.')) | (bytes == byte_vectors::Splat('-'));
  };
  const auto isMarked = [](uint8_t byte) { return byte == '.' || byte == '-'; };
  VisitEntriesFrom(table, 0, [&](const PhraseEntry& entry) {
    const std::string_view comp = CompOf(entry);
    if (byte_vectors::NextMarked(comp, 0, marksOf, isMarked) != comp.size() && count++ == 0) {
      first = comp;
    }
    return true;
  });
  if (count == 0) return;
  ReportError(streams, path,
              std::to_string(count) + (count == 1 ? " comp holds" : " comps hold") +
                  " \".\" or \"-\" (the first: " + InQuotes(DisplayText(first)) +
                  "), which stock Rime schemas do not type; written all the same, for a schema "
                  "whose alphabet has them");
}

}  // namespace

int64_t WriteEntries(CPhraseTable& table, const std::vector<const PhraseEntry*>* selected,
                     PhraseWriter& writer, const FileText& text, const std::string& path,
                     const ToolStreams& streams) {
  int64_t leftOut = 0;
  std::string buffer;
  std::string_view phrase;
  const auto write = [&](const PhraseEntry& entry) {
    const char* refusal = "the phrase holds bytes that are no text in the file's encoding";
    if (text.ToUtf8(PhraseOf(entry), &buffer, &phrase)) {
      refusal = writer.WriteUnlessRefused(CompOf(entry), phrase);
    }
    if (refusal == nullptr) return true;
    ++leftOut;
    ReportError(streams, path, "left out \"" + DisplayText(CompOf(entry)) + "\": " + refusal);
    return true;
  };
  if (selected != nullptr) {
    for (const PhraseEntry* entry : *selected) write(*entry);
  } else {
    VisitEntriesFrom(table, 0, write);
  }
  writer.Finish();
  return leftOut;
}

int64_t ExportEntries(PhraseFileSession& session, PhraseFormat format, TextSink& sink,
                      const ToolStreams& streams) {
  const std::unique_ptr<PhraseWriter> writer = MakePhraseWriter(format, sink);
  CPhraseTable& table = session.Table();
  const int64_t leftOut =
      WriteEntries(table, nullptr, *writer, session.Text(), session.LoadPath(), streams);
  if (format == PhraseFormat::kRime) WarnOfUntypableRimeCodes(table, session.LoadPath(), streams);
  return leftOut;
}

bool ExportToFile(PhraseFileSession& session, PhraseFormat format, const std::string& path,
                  std::string_view prefix, int64_t* leftOut, const ToolStreams& streams) {
  ExportTarget target;
  if (!target.Open(path, {session.LoadPath(), session.SavePath()}, streams)) return false;
  target.Sink().Put(prefix);
  *leftOut = ExportEntries(session, format, target.Sink(), streams);
  return target.Finish();
}

}  // namespace cli
