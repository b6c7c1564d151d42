#pragma once

#include <windows.h>

#include <string>

#include "phrases/windows/wide_text.h"

// `path`, a file of the build as CMake names it, in full. Called while the current directory
// is still the one the test program started in, as namespace-scope constants are made: a
// path without a drive (under Wine, one of the Linux build's) then names the drive that the
// build is on, whatever directory a test moves to later.
inline std::wstring BuildPath(const char* path) {
  wchar_t full[MAX_PATH];
  const std::wstring wide = WidePath(path);
  const DWORD length = GetFullPathNameW(wide.c_str(), MAX_PATH, full, nullptr);
  return length > 0 && length < MAX_PATH ? std::wstring(full, length) : wide;
}
