#pragma once

#include <cstdint>
#include <string>

#include "cli/file_text.h"
#include "cli/tool_streams.h"
#include "phrases/phrase_table.h"

namespace cli {

// Takes entries from elsewhere into a table by the table's rules (Add, Modify): a comp it lacks
// is added; a comp it holds with another phrase is a conflict, settled for the table's own
// phrase or, with `preferTheirs`, for the one offered. Tells each refusal on the error stream
// at once, and keeps a line for each change and conflict for the caller to show.
class TableMerge {
 public:
  // `text` is the table's file's, for showing its phrases.
  TableMerge(CPhraseTable* table, const FileText& text, bool preferTheirs,
             const ToolStreams& streams);

  // Offers one entry from `source` (a file, or FILE:LINE), its phrase in the encoding of the
  // table's file. False when the table refused it, which counts it as left out.
  bool Offer(const std::string& comp, const std::string& phrase, const std::string& source);

  // Tells a record of `source` that makes no entry, with the comp when it has one, and counts
  // it as left out.
  void LeaveOut(const std::string& source, const std::string& reason);
  void LeaveOut(const std::string& source, const std::string& comp, const std::string& reason);
  // Tells a later phrase for a comp that an earlier record of the same file gave, at
  // `firstLine`; counted apart from the conflicts with the table.
  void LeaveOutFurtherPhrase(const std::string& source, const std::string& comp, int64_t firstLine);
  // Adds a line about `source` to the log, such as a header row skipped.
  void Note(const std::string& source, const std::string& text);

  int64_t Added() const { return m_added; }
  int64_t Replaced() const { return m_replaced; }
  int64_t Conflicts() const { return m_conflicts; }
  int64_t LeftOut() const { return m_leftOut + m_furtherPhrases; }
  bool Changed() const { return m_added + m_replaced > 0; }
  // A line for each entry added or replaced, each conflict and each note, in the order of the
  // offers.
  const std::string& Log() const { return m_log; }

  // "N added, N replaced, N conflicts", then the further phrases and the records left out
  // when there are any.
  std::string Summary() const;

 private:
  std::string Shown(std::string_view phrase) const;

  CPhraseTable* m_table;
  const FileText& m_text;
  bool m_preferTheirs;
  ToolStreams m_streams;
  int64_t m_added = 0;
  int64_t m_replaced = 0;
  int64_t m_conflicts = 0;
  int64_t m_leftOut = 0;
  int64_t m_furtherPhrases = 0;
  std::string m_log;
};

}  // namespace cli
