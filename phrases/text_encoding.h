#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The encodings a phrase file is read in. The table keeps a phrase's bytes as the file has
// them; the encoding says how to show them and how to write what is typed.
enum class TextEncoding {
  kUtf8,
  kGb18030,  // also GBK and GB2312, which it extends
  kBig5,
};

// The name people and iconv know the encoding by: "UTF-8", "GB18030" or "Big5".
const char* EncodingName(TextEncoding encoding);

// The encoding a name stands for, letters of either case, with or without '-' and '_':
// "utf-8", "gb18030", "gbk", "gb2312", "cp936", "big5", "cp950", "big5-hkscs" and a few
// more; nullopt for any other name.
std::optional<TextEncoding> EncodingFromName(std::string_view name);

// The encoding that a locale named `name` (as in "zh_TW.UTF-8" or "zh_CN.GBK@stroke")
// prefers for Chinese text: Big5 in Taiwan, Hong Kong and Macau, GB18030 in mainland China
// and Singapore, whatever the charset after the '.'; elsewhere the charset's when it is GB18030
// or Big5 (or one of their other names); nullopt otherwise.
std::optional<TextEncoding> PreferredEncodingOfLocale(std::string_view name);
// The same with the charset `codeset`, as the locale's own data tells it.
std::optional<TextEncoding> PreferredEncodingOfLocale(std::string_view name,
                                                      std::string_view codeset);

// The same for the user's locale: on POSIX systems that of LC_ALL, LC_CTYPE or LANG, whose
// charset comes from the locale's own data, or from its name when the locale is not
// installed; on Windows the ANSI code page's (936 for GB18030, 950 for Big5).
std::optional<TextEncoding> LocaleEncoding();

// Gives the number of bytes (1 to `remaining`, which is at least 1) of the character that
// begins at `text`; a byte that begins no character of the encoding counts as one.
using CharacterLengthFunction = int32_t (*)(const char* text, int32_t remaining);

// The character length of a double-byte encoding, for searches that must begin a match on
// a character; null for UTF-8, in which no byte of a longer character begins one.
CharacterLengthFunction CharacterLengthIn(TextEncoding encoding);
