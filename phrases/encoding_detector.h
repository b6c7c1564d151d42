#pragma once

#include <optional>
#include <string_view>

#include "phrases/text_encoding.h"

class CPhraseTable;

// Decides the encoding of a phrase file from its bytes, line by line (a line ends at LF; a
// CR before it and a UTF-8 byte-order mark at the start are left out):
// - UTF-8 when every line is valid UTF-8, an empty text too;
// - otherwise GB18030 or Big5, the one in which every line decodes and whose text has the
//   larger share of common Chinese characters (wrongly decoded text gives rare characters,
//   private-use codes and stray symbols), `preferred` winning a tie;
// - when no encoding decodes every line, the one that decodes the most, UTF-8 among them,
//   chosen in the same way from there.
TextEncoding DetectEncoding(std::string_view bytes, std::optional<TextEncoding> preferred);

// The same decision on the phrases of a loaded table, one line each. When given,
// `*everyPhraseDecodes` tells whether every phrase decodes in the encoding decided.
TextEncoding DetectTableEncoding(CPhraseTable& table, std::optional<TextEncoding> preferred,
                                 bool* everyPhraseDecodes = nullptr);

// The same decision on the file at `path`; nullopt when it cannot be read, UTF-8 when it is
// empty. `path` must not be null.
std::optional<TextEncoding> DetectFileEncoding(const char* path,
                                               std::optional<TextEncoding> preferred);
