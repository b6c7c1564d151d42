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
// typed there unless the schema's alphabet takes those characters. The comps are looked at as
// the entries are written: a walk of its own took a tenth of an export's time.
class UntypableRimeCodes {
 public:
  void Look(const PhraseEntry& entry) {
    const std::string_view comp = CompOf(entry);
    // Both bytes in one pass: find_first_of would search its set once a byte.
    const auto marksOf = [](byte_vectors::Bytes bytes) {
      return (bytes == byte_vectors::Splat('.')) | (bytes == byte_vectors::Splat('-'));
    };
    const auto isMarked = [](uint8_t byte) { return byte == '.' || byte == '-'; };
    if (byte_vectors::NextMarked(comp, 0, marksOf, isMarked) != comp.size() && m_count++ == 0) {
      m_first = comp;
    }
  }

  void Warn(const std::string& path, const ToolStreams& streams) const {
    if (m_count == 0) return;
    ReportError(streams, path,
                std::to_string(m_count) + (m_count == 1 ? " comp holds" : " comps hold") +
                    " \".\" or \"-\" (the first: " + InQuotes(DisplayText(m_first)) +
                    "), which stock Rime schemas do not type; written all the same, for a "
                    "schema whose alphabet has them");
  }

 private:
  int64_t m_count = 0;
  std::string m_first;
};

// WriteEntries, calling `look(entry)` for each entry too, written or left out.
template <typename Look>
int64_t WriteLooking(CPhraseTable& table, const std::vector<const PhraseEntry*>* selected,
                     PhraseWriter& writer, const FileText& text, const std::string& path,
                     const ToolStreams& streams, Look look) {
  int64_t leftOut = 0;
  std::string buffer;
  std::string_view phrase;
  const auto write = [&](const PhraseEntry& entry) {
    look(entry);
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

}  // namespace

int64_t WriteEntries(CPhraseTable& table, const std::vector<const PhraseEntry*>* selected,
                     PhraseWriter& writer, const FileText& text, const std::string& path,
                     const ToolStreams& streams) {
  return WriteLooking(table, selected, writer, text, path, streams, [](const PhraseEntry&) {});
}

int64_t ExportEntries(PhraseFileSession& session, PhraseFormat format, TextSink& sink,
                      const ToolStreams& streams) {
  const std::unique_ptr<PhraseWriter> writer = MakePhraseWriter(format, sink);
  CPhraseTable& table = session.Table();
  const std::string& path = session.LoadPath();
  if (format != PhraseFormat::kRime) {
    return WriteEntries(table, nullptr, *writer, session.Text(), path, streams);
  }
  UntypableRimeCodes untypable;
  const int64_t leftOut =
      WriteLooking(table, nullptr, *writer, session.Text(), path, streams,
                   [&untypable](const PhraseEntry& entry) { untypable.Look(entry); });
  untypable.Warn(path, streams);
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
