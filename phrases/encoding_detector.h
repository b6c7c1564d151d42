#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "phrases/text_encoding.h"

class CPhraseTable;

// How sure a decision on a file's encoding is.
enum class EncodingCertainty {
  kClearCut,       // one reading reads clearly better than every other
  kCloseScores,    // another reading reads nearly as well
  kTooLittleText,  // too few characters outside ASCII to tell the readings apart
};

// The encoding a file's bytes are read in, and how sure that is.
struct EncodingDecision {
  TextEncoding encoding = TextEncoding::kUtf8;
  EncodingCertainty certainty = EncodingCertainty::kClearCut;
  // Whether every line decodes in the encoding; the bytes of those that do not are kept.
  bool everyLineDecodes = true;

  bool IsClearCut() const { return certainty == EncodingCertainty::kClearCut; }
};

// Decides the encoding of a phrase file from its bytes, line by line (a line ends at LF; a
// CR before it and a UTF-8 byte-order mark at the start are left out). Each of UTF-8,
// GB18030 and Big5 reads the text and is scored on what it reads: the share of common Chinese
// characters, less that of the codes a wrong reading gives (private-use codes, kana, box
// drawing and the like), with each line that does not decode counting against it. The best
// score wins; `preferred` (the locale's, see PreferredEncodingOfLocale) weighs as much as a
// character or two, so that it decides a text of a word or two and hardly a longer one. A text
// with nothing outside ASCII is UTF-8, clear-cut, an empty one too.
// `bytesAreUtf8`: the bytes are known to be UTF-8, which spares checking each line beyond the
// sample the readings read; the decision is the same.
EncodingDecision DetectEncoding(std::string_view bytes, std::optional<TextEncoding> preferred,
                                bool bytesAreUtf8 = false);

// The same decision on the phrases of a loaded table, one line each. `phrasesAreUtf8`: every
// phrase of the table is known to be UTF-8 (as Load can tell), which spares checking each of
// them beyond the sample the readings read; the decision is the same.
EncodingDecision DetectTableEncoding(CPhraseTable& table, std::optional<TextEncoding> preferred,
                                     bool phrasesAreUtf8 = false);

// The same decision on the file at `path`; nullopt when it cannot be read. `path` must not be
// null.
std::optional<EncodingDecision> DetectFileEncoding(const char* path,
                                                   std::optional<TextEncoding> preferred);

// The byte order of a text in UTF-16, which a phrase file cannot be read in.
enum class Utf16ByteOrder { kLittleEndian, kBigEndian };

// Whether `head`, the first bytes of a file (a few hundred are enough), are UTF-16: a
// byte-order mark (FF FE or FE FF), or NULs in every other byte where ASCII text would stand.
std::optional<Utf16ByteOrder> DetectUtf16(std::string_view head);
// How many of a file's first bytes DetectFileUtf16 looks at; whoever has the whole file gives
// DetectUtf16 as many, for the same answer.
inline constexpr size_t kUtf16HeadBytes = 512;

// The same for the start of the file at `path`; nullopt also when it cannot be read.
std::optional<Utf16ByteOrder> DetectFileUtf16(const char* path);

// The iconv name of UTF-16 in that byte order: "UTF-16LE" or "UTF-16BE".
const char* Utf16EncodingName(Utf16ByteOrder order);
