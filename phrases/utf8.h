#pragma once

#include <cstddef>
#include <string_view>

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.

// The byte-order mark that some programs put at the start of a UTF-8 file.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The length of the well-formed UTF-8 character that starts at `text[at]` (1 to 4), or 0 when
// the bytes there are no such character (a stray continuation byte, an overlong form, a
// surrogate, a cut sequence). Requires at < text.size().
size_t Utf8CharacterLength(std::string_view text, size_t at);

// True when every byte of `text` belongs to a well-formed UTF-8 character.
bool IsValidUtf8(std::string_view text);

// Whether a text that arrives in pieces, cut anywhere (inside a character too), is UTF-8 as a
// whole: each piece is checked as it comes, up to a character cut at its end, which waits for
// the rest of it in the next piece. The pieces go to `isValid`, IsValidUtf8 or a check that is
// faster on long texts.
class CUtf8StreamCheck {
 public:
  explicit CUtf8StreamCheck(bool (*isValid)(std::string_view) = IsValidUtf8) : m_isValid(isValid) {}

  void Add(std::string_view piece);
  // Counts the text as not UTF-8 from now on, whatever follows: for a reader that cut a line
  // into parts where it may have cut a character in two.
  void GiveUp() { m_valid = false; }
  // True when the pieces added so far, ending there, are UTF-8.
  bool IsValidToTheEnd() const;

 private:
  bool (*m_isValid)(std::string_view);
  bool m_valid = true;
  // The last character of the last piece, which may be cut, or the first bytes of it.
  char m_pending[4] = {};
  size_t m_pendingSize = 0;
};
