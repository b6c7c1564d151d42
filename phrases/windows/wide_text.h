#pragma once

#include <string>
#include <string_view>

// The program keeps text and paths in UTF-8; the Windows API takes and gives UTF-16.

// `text` in UTF-16; a byte that is no UTF-8 becomes U+FFFD.
std::wstring WideFromUtf8(std::string_view text);
// `text` in UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

// The UTF-8 `path` as the file functions take it: UTF-16, with '/' as '\', and an absolute
// path too long for the functions' usual limit given the "\\?\" form that lifts it.
std::wstring WidePath(const char* path);

// `path` in UTF-8 as people read it, without the "\\?\" form; WidePath gives it that form
// again where it is needed.
std::string PathForPeople(std::wstring_view path);

// Whether the last component of `path` is one of the names Windows keeps for devices (CON,
// PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9), in any case, with or without an extension or
// trailing blanks and dots: such a name opens the device wherever the path points.
bool IsReservedDeviceName(std::wstring_view path);
