#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

// What every Save of this program, and the restoring of the copies it leaves, agree on.

// The copy of a file's old contents that a Save writing the file in place keeps beside it:
// this, the prefix of OldContentsCopyPrefix, and 16 hexadecimal digits. Not hidden: should it
// be kept, the user must find it.
inline constexpr wchar_t kOldContentsCopyPrefix[] = L"tarnel-old-contents-";

// The prefix of the names of the copies of the file with the volume serial number `volume` and
// the file index `index`: kOldContentsCopyPrefix, then both in hexadecimal. They tell whose copy
// it is, wherever it lies, beside other phrase files' copies; a Save in place keeps the file's
// index, so they still lead to it once the Save is over.
std::wstring OldContentsCopyPrefix(uint32_t volume, uint64_t index);
// Whether `name` is that of a copy whose name begins with `prefix`: then 16 hexadecimal digits.
bool IsOldContentsCopyName(std::wstring_view name, std::wstring_view prefix);

// The file that `path` names, every symbolic link and junction followed, in full, into
// `target`; for a file that does not exist yet, `path` in full. False when it cannot be told.
bool ResolveSaveTarget(const std::wstring& path, std::wstring* target);

// Waits for, and takes, the mutex of this session that every Save in `directory` (with its
// final '\') holds from its look at the file to its end, so that two never overlap; null when
// it cannot be had. ReleaseSaveLock lets go of it.
HANDLE TakeSaveLock(const std::wstring& directory);
// The same for the file with the volume serial number `volume` and the file index `index`, which
// every Save writing that file in place holds as well: the file's other names may stand in
// other directories, whose mutexes Saves through those names hold instead.
HANDLE TakeFileSaveLock(uint32_t volume, uint64_t index);
void ReleaseSaveLock(HANDLE lock);
