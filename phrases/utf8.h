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
