#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "phrases/text_encoding.h"

// Where a phrase file's bytes meet the UTF-16 of the W functions. The bytes are in the file's
// encoding, which the core's character conversion knows; nothing here cuts a character in half.
namespace platform {

// The encoding named `encodingName` (as iconv knows it); UTF-8 for a name it does not know.
TextEncoding EncodingOrUtf8(const char* encodingName);

// The text of `bytes`, to show; each byte that begins no character shows as U+FFFD.
std::wstring WideFromEncoded(TextEncoding encoding, std::string_view bytes);

// The text of `bytes` for an edit box to edit: each byte that begins no character shows as a
// stand-in of its own, which EncodedFromEditableWide turns back into that byte, so that the
// bytes survive editing around them. A character whose code is a stand-in's shows as the
// stand-ins of its bytes, so that every stand-in means a byte.
std::wstring EditableWideFromEncoded(TextEncoding encoding, std::string_view bytes);

struct EncodedText {
  std::string bytes;
  size_t wideTaken = 0;  // the UTF-16 units of the text that `bytes` stands for
  // The first character the encoding cannot represent, where the conversion stopped.
  std::optional<char32_t> unrepresentable;
};

// The bytes of the whole characters at the start of an editable `text` that fit in
// `maxBytes`, stopping before a character the encoding has no bytes for; a stand-in takes one
// byte, the byte it stands for.
EncodedText EncodedFromEditableWide(TextEncoding encoding, std::wstring_view text, size_t maxBytes);

// The stand-in of `byte`: a private-use code that no font draws, so it shows as a box.
inline constexpr char32_t kFirstStandIn = 0x10FF00;
inline bool IsStandIn(char32_t code) {
  return code >= kFirstStandIn && code < kFirstStandIn + 256;
}

// The code of the character that begins at UTF-16 unit `index` of `text`, and how many units
// it takes; a lone surrogate stands for itself.
char32_t CodeAt(std::wstring_view text, size_t index, size_t* units);

}  // namespace platform
