/*
 * Finds entries by comp with the table's own binary search, and words a refusal by testing the
 * comp and phrase again for what was wrong with them.
 */
#include "cli/table_entries.h"

#include <cstring>

#include "cli/display_text.h"
#include "cli/file_text.h"
#include "cli/line_diagnosis.h"

namespace cli {

int32_t FirstEntryNotBefore(CPhraseTable& table, std::string_view comp) {
  if (table.m_count == 0) return 0;
  // The key has room for kMaxCompLen bytes, so a longer comp is searched for by its beginning
  // alone.
  if (comp.size() > static_cast<size_t>(CPhraseTable::kMaxCompLen)) {
    comp = comp.substr(0, CPhraseTable::kMaxCompLen);
  }
  PhraseEntry key;
  std::memset(&key, 0, sizeof(key));
  std::memcpy(key.comp, comp.data(), comp.size());
  key.compLen = static_cast<int8_t>(comp.size());
  int32_t insertionPoint = 0;
  const int32_t found = table.Search(&key, 0, table.m_count, CompComparison(), &insertionPoint);
  // A comp not found gives the place it would be inserted at, which is m_count when every entry
  // sorts before it.
  return found >= 0 ? found : insertionPoint;
}

int32_t IndexOfComp(CPhraseTable& table, std::string_view comp) {
  const int32_t index = FirstEntryNotBefore(table, comp);
  // The whole comp is compared because the search also stops at the next entry when the comp is
  // missing, or at one equal to the beginning of an overlong comp.
  if (index < table.m_count && CompOf(*table.GetAt(index)) == comp) return index;
  return CPhraseTable::kNotFound;
}

std::string RefusalInWords(int32_t result, const std::string& comp, const std::string& phrase) {
  if (comp.empty()) return "the comp is empty";
  if (result == CPhraseTable::kBadComp) {
    static const FileText kUtf8(TextEncoding::kUtf8);
    return WhyCompIsInvalid(comp, kUtf8);
  }
  if (phrase.size() > static_cast<size_t>(CPhraseTable::kMaxPhraseLen)) {
    return "the phrase is longer than 1000 bytes (" + std::to_string(phrase.size()) + ")";
  }
  if (!phrase.empty() && CPhraseTable::IsBlank(phrase[0])) {
    return "the phrase begins with a blank (a space or a tab), which the phrase file does not "
           "keep: the blanks after \"=\" are read as part of the separator";
  }
  if (!CPhraseTable::IsKeepablePhrase(phrase.c_str())) {
    return "the phrase holds a line break or a Ctrl-Z, which the phrase file cannot keep";
  }
  // Only kBadComp is told by its code; any other result comes here once the phrase has passed each
  // test above.
  return "there was no memory left to store it";
}

}  // namespace cli
