/*
 * Words the first rule that a rejected line breaks. The line is cut from left to right into comp,
 * "=" and phrase, and the first check that fails gives the answer. The comp check also serves a
 * comp alone; for a line, its answer about a leading dot is passed over.
 */
#include "cli/line_diagnosis.h"

#include <cstring>
#include <string_view>

#include "cli/file_text.h"
#include "phrases/phrase_table.h"

namespace cli {

namespace {

constexpr char kBeginsWithDot[] = "the comp begins with \".\"";

// The character at line[at], whole, for showing.
std::string CharacterAt(std::string_view line, size_t at, const FileText& text) {
  return text.ForPeople(line.substr(at, text.CharacterLength(line, at)));
}

}  // namespace

std::string WhyCompIsInvalid(std::string_view comp, const FileText& text) {
  for (size_t at = 0; at < comp.size(); ++at) {
    if (!CPhraseTable::IsCompChar(comp[at])) {
      return "the comp has \"" + CharacterAt(comp, at, text) +
             "\", a character outside a-z, \".\" and \"-\"";
    }
  }
  if (comp.size() > static_cast<size_t>(CPhraseTable::kMaxCompLen)) {
    return "the comp is longer than 20 bytes (" + std::to_string(comp.size()) + ")";
  }
  // Tested last, so this answer means the characters and the length are fine, and
  // WhyLineIsRejected can ignore it.
  if (comp.starts_with('.')) return kBeginsWithDot;
  return "";
}

std::string WhyLineIsRejected(const char* line, const FileText& fileText) {
  const std::string_view text(line);
  size_t compLength = 0;
  // For "ab =x" this stops at 2, and the "=" is then found at 3.
  while (compLength < text.size() && text[compLength] != '=' &&
         !CPhraseTable::IsBlank(text[compLength])) {
    ++compLength;
  }
  // A line may begin with "."; only typed comps may not.
  const std::string why = WhyCompIsInvalid(text.substr(0, compLength), fileText);
  if (!why.empty() && why != kBeginsWithDot) return why;
  size_t separator = compLength;
  while (separator < text.size() && CPhraseTable::IsBlank(text[separator])) ++separator;
  if (separator == text.size() && compLength == 0) {
    return text.empty() ? "an empty line" : "a line of blanks only";
  }
  if (separator == text.size() || text[separator] != '=') {
    if (compLength == 0) return "no \"=\" after the comp (the line begins with blanks)";
    return "no \"=\" after the comp";
  }
  // Blanks right after "=" do not count towards the phrase's length; those at its end do.
  size_t phrase = separator + 1;
  while (phrase < text.size() && CPhraseTable::IsBlank(text[phrase])) ++phrase;
  const size_t phraseLength = text.size() - phrase;
  if (phraseLength > static_cast<size_t>(CPhraseTable::kMaxPhraseLen)) {
    return "the phrase is longer than 1000 bytes (" + std::to_string(phraseLength) + ")";
  }
  // Reached by elimination, so it holds only for a line that ParseLine did reject.
  return "there was no memory left to store it";
}

}  // namespace cli
