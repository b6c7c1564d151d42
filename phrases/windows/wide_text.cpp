/*
 * Converts text between UTF-8 and UTF-16, and paths between the form people read and the form the
 * file functions take. WidePath and PathForPeople build on the two text conversions and are near
 * opposites: one adds the "\\?\" prefix to a long path, the other strips it. Nothing here keeps
 * state, and a path that cannot be expanded comes back with only its slashes changed.
 */
#include "phrases/windows/wide_text.h"

#include <windows.h>

#include <cwctype>

namespace {

// MAX_PATH less room for a file name that the functions add to a directory's path.
constexpr size_t kLongPathThreshold = MAX_PATH - 12;

bool IsSeparator(wchar_t c) {
  return c == L'\\' || c == L'/';
}

bool IsDriveAbsolute(std::wstring_view path) {
  return path.size() >= 3 && std::iswalpha(path[0]) && path[1] == L':' && IsSeparator(path[2]);
}

bool IsUncPath(std::wstring_view path) {
  return path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
}

bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  }
  return true;
}

}  // namespace

std::wstring WideFromUtf8(std::string_view text) {
  // The API fails on a length of 0, so empty text is answered here. The first call below only
  // measures; as the size is passed explicitly, no terminating NUL is counted.
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

std::wstring WidePath(const char* path) {
  std::wstring wide = WideFromUtf8(path);
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  // With MAX_PATH at 260 the threshold is 248: a path of 247 units goes back as it is. One that
  // already has the prefix must not get it twice.
  if (wide.size() < kLongPathThreshold || wide.starts_with(L"\\\\?\\")) return wide;
  // The "\\?\" form passes the path to the file system as it is, so it must be absolute and
  // hold no "." or ".." steps: GetFullPathNameW resolves them first.
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return wide;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  // On success the length leaves out the NUL that `size` counted, so it is smaller than `size`; a
  // value that is not means the result did not fit.
  if (length == 0 || length >= size) return wide;
  full.resize(length);
  if (IsDriveAbsolute(full)) return L"\\\\?\\" + full;
  // The two leading separators give way to the prefix: "\\server\share\a" becomes
  // "\\?\UNC\server\share\a".
  if (IsUncPath(full)) return L"\\\\?\\UNC\\" + full.substr(2);
  return wide;
}

bool IsReservedDeviceName(std::wstring_view path) {
  const size_t separator = path.find_last_of(L"\\/:");
  std::wstring_view name = separator == std::wstring_view::npos ? path : path.substr(separator + 1);
  // "NUL.txt" and "nul " name the device as much as "NUL" does.
  name = name.substr(0, name.find(L'.'));
  while (!name.empty() && name.back() == L' ') name.remove_suffix(1);
  for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL"}) {
    if (EqualsIgnoringCase(name, device)) return true;
  }
  // Exactly one digit from 1 to 9 may follow, so "COM1" goes on to the comparison while "COM0" and
  // "COM10" are ordinary names.
  if (name.size() != 4 || name[3] < L'1' || name[3] > L'9') return false;
  return EqualsIgnoringCase(name.substr(0, 3), L"COM") ||
         EqualsIgnoringCase(name.substr(0, 3), L"LPT");
}

std::string PathForPeople(std::wstring_view path) {
  // Tested before the shorter prefix, which matches these paths too and would leave
  // "UNC\server\share" behind.
  if (path.starts_with(L"\\\\?\\UNC\\")) return "\\\\" + Utf8FromWide(path.substr(8));
  if (path.starts_with(L"\\\\?\\")) path.remove_prefix(4);
  return Utf8FromWide(path);
}
