#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "phrases/phrase_entry.h"
#include "phrases/phrase_table.h"

// Finds a text inside comps and phrases, as Find in the dialog and the command line's --grep
// do. Without "match case" the ASCII letters A to Z and a to z match each other; every other
// byte matches only itself, so no character outside ASCII is folded or cut.
class CTextMatcher {
 public:
  // The number of bytes (1 to `remaining`) of the character that begins at `text`, in the
  // encoding of the bytes searched.
  using CharacterLength = int32_t (*)(const char* text, int32_t remaining);

  enum class Direction { kNext, kPrevious };

  // Looks for the `length` bytes at `text`, which the matcher copies; `text` must not be null,
  // even when `length` is 0. `characterLength` is null for encodings in which no byte of a
  // longer character can begin one, such as UTF-8; otherwise a match counts only where a
  // character begins, and only ASCII characters fold.
  CTextMatcher(const char* text, int32_t length, bool matchCase,
               CharacterLength characterLength = nullptr);

  // Whether the `length` bytes at `text` contain the matcher's text; an empty text is
  // contained in everything. `text` must not be null.
  bool Contains(const char* text, int32_t length) const;
  // Whether the entry's comp or its phrase contains the matcher's text.
  bool Matches(const PhraseEntry& entry) const;

  // The index of the first matching entry after `from` (kNext) or before it (kPrevious),
  // going round from the end to the start, or the other way, so that `from` itself comes
  // last. A `from` outside the table starts at the first entry (kNext) or the last
  // (kPrevious). kNotFound when no entry matches. Moves the table's cursor only.
  int32_t FindIn(CPhraseTable& table, int32_t from, Direction direction) const;

 private:
  // Where a match of the text that begins at or after `from` begins, or null.
  const char* NextCandidate(const char* from, const char* end) const;
  bool MatchesAt(const char* text) const;
  bool BeginsCharacter(const char* text, int32_t length, const char* candidate,
                       int32_t* knownStart) const;

  std::string m_text;              // with letters in lower case where they fold
  std::vector<uint8_t> m_foldsAt;  // 1 where the byte of m_text is a letter that folds
  bool m_folds = false;            // whether any byte folds
  CharacterLength m_characterLength;
};
