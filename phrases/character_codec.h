#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "phrases/text_encoding.h"

// Converts the characters of a phrase file's encoding to and from Unicode code points. The
// tables of GB18030 and Big5 are made from the C library's iconv when the project is built, so
// a file reads and writes the same on every system, whether or not the system's own
// converters know the encoding.

// The character at the start of `text`, which must not be empty: its length in bytes (1 to 4)
// with its code in `*code`, or 0 when the bytes there begin no character of the encoding or are
// cut off by the end of `text`.
size_t DecodeCharacter(TextEncoding encoding, std::string_view text, char32_t* code);

// Appends the bytes of `code` in `encoding` to `bytes`; false, with nothing appended, when the
// encoding has no such character.
bool EncodeCharacter(TextEncoding encoding, char32_t code, std::string* bytes);

// Converts all of `input` from one encoding to another. On the first character that does not
// convert, it stops and returns false with `*stoppedAt` at that character's offset in `input`;
// `output` then holds what came before it. The conversion is appended to `output`.
bool ConvertText(TextEncoding from, TextEncoding to, std::string_view input, std::string* output,
                 size_t* stoppedAt);
