#include "cli/entry_export.h"

#include "cli/display_text.h"
#include "cli/table_entries.h"

namespace cli {

int64_t WriteEntries(CPhraseTable& table, const std::vector<int32_t>* indexes, PhraseWriter& writer,
                     const FileText& text, const std::string& path, const ToolStreams& streams) {
  const int32_t count = indexes != nullptr ? static_cast<int32_t>(indexes->size()) : table.m_count;
  int64_t leftOut = 0;
  std::string buffer;
  std::string_view phrase;
  for (int32_t i = 0; i < count; ++i) {
    const PhraseEntry& entry = *table.GetAt(indexes != nullptr ? (*indexes)[i] : i);
    const char* refusal = "the phrase holds bytes that are no text in the file's encoding";
    if (text.ToUtf8(PhraseOf(entry), &buffer, &phrase))
      refusal = writer.Refusal(CompOf(entry), phrase);
    if (refusal == nullptr) {
      writer.Write(CompOf(entry), phrase);
      continue;
    }
    ++leftOut;
    ReportError(streams, path, "left out \"" + DisplayText(CompOf(entry)) + "\": " + refusal);
  }
  writer.Finish();
  return leftOut;
}

}  // namespace cli
