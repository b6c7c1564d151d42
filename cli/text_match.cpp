/*
 * Folds the needle once on construction, so a search folds only the text's characters as it
 * compares them.
 */
#include "cli/text_match.h"

#include <algorithm>

namespace cli {

namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

TextMatch::TextMatch(std::string_view needle) : m_needle(needle) {
  std::transform(m_needle.begin(), m_needle.end(), m_needle.begin(), Lower);
}

bool TextMatch::Matches(std::string_view text) const {
  // With both empty, search returns end(), so only the last test makes that a match.
  return std::search(text.begin(), text.end(), m_needle.begin(), m_needle.end(),
                     [](char a, char b) { return Lower(a) == b; }) != text.end() ||
         m_needle.empty();
}

}  // namespace cli
