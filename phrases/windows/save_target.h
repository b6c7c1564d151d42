#pragma once

#include <windows.h>

#include <string>

// What every Save of this program, and the restoring of the copies it leaves, agree on.

// The copy of a file's old contents that a Save writing the file in place keeps beside it:
// this and 16 hexadecimal digits. Not hidden: should it be kept, the user must find it.
inline constexpr wchar_t kOldContentsCopyPrefix[] = L"tarnel-old-contents-";

// The file that `path` names, every symbolic link and junction followed, in full, into
// `target`; for a file that does not exist yet, `path` in full. False when it cannot be told.
bool ResolveSaveTarget(const std::wstring& path, std::wstring* target);

// Waits for, and takes, the mutex of this session that every Save in `directory` (with its
// final '\') holds from its look at the file to its end, so that two never overlap; null when
// it cannot be had. ReleaseSaveLock lets go of it.
HANDLE TakeSaveLock(const std::wstring& directory);
void ReleaseSaveLock(HANDLE lock);
