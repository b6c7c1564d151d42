#include "phrases/text_matcher.h"

#include <cstring>

namespace {

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char ToLowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

CTextMatcher::CTextMatcher(const char* text, int32_t length, bool matchCase,
                           CharacterLength characterLength)
    : m_text(text, static_cast<size_t>(length)),
      m_foldsAt(static_cast<size_t>(length), 0),
      m_characterLength(characterLength) {
  if (matchCase) return;
  // Only a letter that is a character of its own folds: in a legacy double-byte encoding the
  // second byte of a character may have a letter's value.
  for (int32_t position = 0; position < length;) {
    const int32_t size =
        m_characterLength == nullptr ? 1 : m_characterLength(text + position, length - position);
    if (size == 1 && IsAsciiLetter(text[position])) {
      m_text[static_cast<size_t>(position)] = ToLowerAscii(text[position]);
      m_foldsAt[static_cast<size_t>(position)] = 1;
      m_folds = true;
    }
    position += size;
  }
}

const char* CTextMatcher::NextCandidate(const char* from, const char* end) const {
  const size_t size = m_text.size();
  if (static_cast<size_t>(end - from) < size) return nullptr;
  // The places where a match may begin are found with memchr, which passes over the bytes
  // many at a time: those of the first byte, and of its capital when it is a letter that
  // folds. The two searches take turns, the one further behind going on.
  const char* last = end - size;
  const char first = m_text[0];
  const bool folds = m_foldsAt[0] != 0;
  const auto search = [last](const char* p, char c) {
    return static_cast<const char*>(std::memchr(p, c, static_cast<size_t>(last - p) + 1));
  };
  const char* small = search(from, first);
  const char* capital = folds ? search(from, static_cast<char>(first - 'a' + 'A')) : nullptr;
  while (small != nullptr || capital != nullptr) {
    const bool smallFirst = capital == nullptr || (small != nullptr && small < capital);
    const char* candidate = smallFirst ? small : capital;
    if (MatchesAt(candidate)) return candidate;
    if (candidate == last) return nullptr;
    if (smallFirst) {
      small = search(candidate + 1, first);
    } else {
      capital = search(candidate + 1, static_cast<char>(first - 'a' + 'A'));
    }
  }
  return nullptr;
}

bool CTextMatcher::MatchesAt(const char* text) const {
  const size_t size = m_text.size();
  if (!m_folds) return std::memcmp(text, m_text.data(), size) == 0;
  for (size_t i = 0; i < size; ++i) {
    const char c = m_foldsAt[i] != 0 ? ToLowerAscii(text[i]) : text[i];
    if (c != m_text[i]) return false;
  }
  return true;
}

bool CTextMatcher::BeginsCharacter(const char* text, int32_t length, const char* candidate,
                                   int32_t* knownStart) const {
  const int32_t offset = static_cast<int32_t>(candidate - text);
  while (*knownStart < offset) {
    *knownStart += m_characterLength(text + *knownStart, length - *knownStart);
  }
  return *knownStart == offset;
}

bool CTextMatcher::Contains(const char* text, int32_t length) const {
  if (m_text.empty()) return true;
  const char* end = text + length;
  int32_t characterStart = 0;
  for (const char* candidate = NextCandidate(text, end); candidate != nullptr;
       candidate = NextCandidate(candidate + 1, end)) {
    if (m_characterLength == nullptr || BeginsCharacter(text, length, candidate, &characterStart)) {
      return true;
    }
  }
  return false;
}

bool CTextMatcher::Matches(const PhraseEntry& entry) const {
  return Contains(entry.comp, entry.compLen) || Contains(entry.phrase, entry.phraseLen);
}

int32_t CTextMatcher::FindIn(CPhraseTable& table, int32_t from, Direction direction) const {
  const int32_t count = table.m_count;
  if (count == 0) return CPhraseTable::kNotFound;
  const bool forward = direction == Direction::kNext;
  const bool inside = from >= 0 && from < count;
  int32_t index = forward ? (inside ? (from + 1) % count : 0)
                          : (inside ? (from + count - 1) % count : count - 1);
  // Walks the blocks themselves: a step must scan a million entries well within the time a
  // key press may take.
  CPhraseTable::BlockType* block = table.Locate(index);
  int32_t start = table.m_cursorStart;
  for (int32_t visited = 0; visited < count;) {
    const int32_t used = static_cast<int32_t>(block->used);
    if (forward) {
      for (int32_t i = index - start; i < used && visited < count; ++i, ++visited) {
        if (Matches(block->items[i])) return start + i;
      }
      start += used;
      block = block->next;
      if (block == nullptr) {
        block = table.m_firstBlock;
        start = 0;
      }
      index = start;
    } else {
      for (int32_t i = index - start; i >= 0 && visited < count; --i, ++visited) {
        if (Matches(block->items[i])) return start + i;
      }
      block = block->prev;
      if (block == nullptr) {
        block = table.m_lastBlock;
        start = count;
      }
      start -= static_cast<int32_t>(block->used);
      index = start + static_cast<int32_t>(block->used) - 1;
    }
  }
  return CPhraseTable::kNotFound;
}
