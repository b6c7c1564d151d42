#include "platform/desktop.h"

#include <algorithm>
#include <array>
#include <cwctype>

#include "phrases/windows/wide_text.h"
#include "platform/win32/desktop_target.h"
#include "platform/win32/windows_api.h"

namespace platform {

namespace {

constexpr std::array<std::wstring_view, 3> kWebSchemes = {L"http", L"https", L"mailto"};

// Kinds of file that the desktop runs, or that run something, when it opens them; the
// system's PATHEXT list adds those it knows of besides.
constexpr std::array<std::wstring_view, 22> kRunnableExtensions = {
    L".exe", L".com", L".bat", L".cmd", L".pif", L".scr",      L".lnk", L".url",
    L".msi", L".msp", L".vbs", L".vbe", L".js",  L".jse",      L".wsf", L".wsh",
    L".ps1", L".hta", L".cpl", L".reg", L".jar", L".appref-ms"};

std::wstring Lowered(std::wstring_view text) {
  std::wstring lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
  return lowered;
}

bool HasControlCharacter(std::wstring_view text) {
  return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x20 || c == 0x7F; });
}

// The scheme of an address such as "https://...", lowered; empty when there is none. A
// single letter before the colon is a drive, not a scheme.
std::wstring SchemeOf(std::wstring_view address) {
  const size_t colon = address.find(L':');
  if (colon == std::wstring_view::npos || colon < 2) return {};
  const std::wstring_view scheme = address.substr(0, colon);
  const bool wellFormed = std::all_of(scheme.begin(), scheme.end(), [](wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
           c == L'+' || c == L'-' || c == L'.';
  });
  return wellFormed && std::iswalpha(scheme.front()) ? Lowered(scheme) : std::wstring();
}

// Writes the characters that would end the quoted argument of a handler's command line, or
// mean something to a command interpreter, as %XX; a web address never needs them raw.
std::wstring Escaped(std::wstring_view address) {
  constexpr std::wstring_view kUnsafe = L" \"<>^`{|}\\";
  std::wstring escaped;
  for (const wchar_t c : address) {
    if (kUnsafe.find(c) == std::wstring_view::npos) {
      escaped += c;
      continue;
    }
    constexpr wchar_t kHex[] = L"0123456789ABCDEF";
    escaped += L'%';
    escaped += kHex[(c >> 4) & 0xF];
    escaped += kHex[c & 0xF];
  }
  return escaped;
}

bool IsRunnable(std::wstring_view path) {
  const size_t dot = path.find_last_of(L".\\");
  if (dot == std::wstring_view::npos || path[dot] != L'.') return false;
  const std::wstring extension = Lowered(path.substr(dot));
  if (std::find(kRunnableExtensions.begin(), kRunnableExtensions.end(), extension) !=
      kRunnableExtensions.end()) {
    return true;
  }
  wchar_t known[2048];
  const DWORD length = GetEnvironmentVariableW(L"PATHEXT", known, std::size(known));
  if (length == 0 || length >= std::size(known)) return false;
  std::wstring_view list(known, length);
  while (!list.empty()) {
    const size_t end = std::min(list.find(L';'), list.size());
    if (Lowered(list.substr(0, end)) == extension) return true;
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return false;
}

// A path such as C:\folder\file.txt; a name alone would be looked for along the program
// search path, and the desktop could find a program there.
bool IsAbsoluteDrivePath(std::wstring_view path) {
  return path.size() >= 3 && std::iswalpha(path[0]) && path[1] == L':' && path[2] == L'\\';
}

std::optional<std::wstring> FileTarget(std::wstring path) {
  std::replace(path.begin(), path.end(), L'/', L'\\');
  if (!IsAbsoluteDrivePath(path) || IsRunnable(path)) return std::nullopt;
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  return path;
}

bool OpenWithShell(const std::wstring& target) {
  // Above 32 is success; the number is no handle but the call's old form of an error code.
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

}  // namespace

DesktopOpener g_desktopOpener = &OpenWithShell;

std::optional<std::wstring> DesktopTarget(std::string_view address) {
  const std::wstring wide = WideFromUtf8(address);
  if (wide.empty() || HasControlCharacter(wide)) return std::nullopt;
  const std::wstring scheme = SchemeOf(wide);
  if (!scheme.empty()) {
    if (std::find(kWebSchemes.begin(), kWebSchemes.end(), scheme) == kWebSchemes.end()) {
      return std::nullopt;
    }
    return Escaped(wide);
  }
  if (Lowered(wide.substr(0, 4)) == L"www.") return L"http://" + Escaped(wide);
  return FileTarget(wide);
}

bool OpenUrl(const char* address) {
  const std::optional<std::wstring> target = DesktopTarget(address);
  return target.has_value() && g_desktopOpener(*target);
}

}  // namespace platform
