#include "cli/table_merge.h"

#include "cli/display_text.h"
#include "cli/table_entries.h"

namespace cli {

TableMerge::TableMerge(CPhraseTable* table, const FileText& text, bool preferTheirs,
                       const ToolStreams& streams)
    : m_table(table), m_text(text), m_preferTheirs(preferTheirs), m_streams(streams) {}

std::string TableMerge::Shown(std::string_view phrase) const {
  return InQuotes(m_text.ForPeople(phrase, kShownLineCharacters));
}

bool TableMerge::Offer(const std::string& comp, const std::string& phrase,
                       const std::string& source) {
  // The table takes texts up to their first NUL; one inside would cut the entry short.
  if (comp.find('\0') != std::string::npos || phrase.find('\0') != std::string::npos) {
    LeaveOut(source, comp, "it holds a NUL byte");
    return false;
  }
  if (comp.empty()) {
    LeaveOut(source, comp, "the comp is empty");
    return false;
  }
  const int32_t index = m_table->Find(comp.c_str());
  if (index < 0) {
    const int32_t result = m_table->Add(comp.c_str(), phrase.c_str());
    if (result < 0) {
      LeaveOut(source, comp, RefusalInWords(result, comp, phrase));
      return false;
    }
    ++m_added;
    m_log += source + ": added " + DisplayText(comp) + " = " + m_text.ForPeople(phrase) + "\n";
    return true;
  }
  const std::string ours(PhraseOf(*m_table->GetAt(index)));
  if (ours == phrase) return true;
  ++m_conflicts;
  if (!m_preferTheirs) {
    m_log += source + ": conflict over " + DisplayText(comp) + ": kept " + Shown(ours) + ", not " +
             Shown(phrase) + "\n";
    return true;
  }
  const int32_t result = m_table->Modify(comp.c_str(), phrase.c_str());
  if (result < 0) {
    LeaveOut(source, comp, RefusalInWords(result, comp, phrase));
    return false;
  }
  ++m_replaced;
  m_log += source + ": conflict over " + DisplayText(comp) + ": replaced " + Shown(ours) +
           " with " + Shown(phrase) + "\n";
  return true;
}

void TableMerge::LeaveOut(const std::string& source, const std::string& reason) {
  ReportError(m_streams, source, reason);
  ++m_leftOut;
}

void TableMerge::LeaveOut(const std::string& source, const std::string& comp,
                          const std::string& reason) {
  LeaveOut(source, "left out \"" + DisplayText(comp) + "\": " + reason);
}

void TableMerge::LeaveOutFurtherPhrase(const std::string& source, const std::string& comp,
                                       int64_t firstLine) {
  ReportError(m_streams, source,
              "left out a further phrase for \"" + DisplayText(comp) + "\": the first, at line " +
                  std::to_string(firstLine) + ", is the one taken");
  ++m_furtherPhrases;
}

void TableMerge::Note(const std::string& source, const std::string& text) {
  m_log += source + ": " + text + "\n";
}

std::string TableMerge::Summary() const {
  std::string summary = std::to_string(m_added) + " added, " + std::to_string(m_replaced) +
                        " replaced, " + std::to_string(m_conflicts) +
                        (m_conflicts == 1 ? " conflict" : " conflicts");
  if (m_furtherPhrases > 0) {
    summary += ", " + std::to_string(m_furtherPhrases) +
               (m_furtherPhrases == 1 ? " further phrase" : " further phrases") + " for a comp";
  }
  if (m_leftOut > 0) summary += ", " + std::to_string(m_leftOut) + " left out";
  return summary;
}

}  // namespace cli
