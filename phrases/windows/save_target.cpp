#include "phrases/windows/save_target.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>

#include "phrases/windows/wide_text.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// `path` in full, in the "\\?\" form when it is long; empty when it cannot be told.
std::wstring FullPath(const std::wstring& path) {
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return {};
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return {};
  full.resize(length);
  return WidePath(Utf8FromWide(full).c_str());
}

// Waits for, and takes, the mutex of this session named `name`; null when it cannot be had.
HANDLE TakeMutex(const wchar_t* name) {
  const HANDLE lock = CreateMutexW(nullptr, FALSE, name);
  if (lock == nullptr) return nullptr;
  // A Save that ended without letting go (its process killed) leaves the mutex abandoned, and
  // the next one takes it over.
  const DWORD waited = WaitForSingleObject(lock, INFINITE);
  if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) return lock;
  CloseHandle(lock);
  return nullptr;
}

}  // namespace

bool ResolveSaveTarget(const std::wstring& path, std::wstring* target) {
  const HANDLE file = CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // A new file, named in full so that the temporary file goes beside it. (A link that leads
    // nowhere is no new file: its name is taken.)
    if (GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    *target = FullPath(path);
    return !target->empty();
  }
  const DWORD size = GetFinalPathNameByHandleW(file, nullptr, 0, FILE_NAME_NORMALIZED);
  target->assign(size, L'\0');
  const DWORD length =
      size == 0 ? 0 : GetFinalPathNameByHandleW(file, target->data(), size, FILE_NAME_NORMALIZED);
  CloseHandle(file);
  if (length == 0 || length >= size) return false;
  target->resize(length);
  return true;
}

std::wstring OldContentsCopyPrefix(uint32_t volume, uint64_t index) {
  wchar_t numbers[48];
  std::swprintf(numbers, std::size(numbers), L"%lx-%llx-", static_cast<unsigned long>(volume),
                static_cast<unsigned long long>(index));
  return kOldContentsCopyPrefix + std::wstring(numbers);
}

bool IsOldContentsCopyName(std::wstring_view name, std::wstring_view prefix) {
  constexpr size_t kHexDigits = 16;
  if (!name.starts_with(prefix) || name.size() != prefix.size() + kHexDigits) return false;
  return std::all_of(
      name.begin() + static_cast<ptrdiff_t>(prefix.size()), name.end(),
      [](wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f'); });
}

HANDLE TakeSaveLock(const std::wstring& directory) {
  // Named after the directory's path in one case, as the file system compares names; a name
  // may not hold '\'.
  std::wstring name = directory;
  CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
  uint64_t hash = 14695981039346656037ULL;  // FNV-1a
  for (const wchar_t c : name) hash = (hash ^ static_cast<uint64_t>(c)) * 1099511628211ULL;
  wchar_t mutexName[64];
  std::swprintf(mutexName, std::size(mutexName), L"Local\\tarnel-save-%016llx",
                static_cast<unsigned long long>(hash));
  return TakeMutex(mutexName);
}

HANDLE TakeFileSaveLock(uint32_t volume, uint64_t index) {
  wchar_t mutexName[80];
  std::swprintf(mutexName, std::size(mutexName), L"Local\\tarnel-save-file-%lx-%llx",
                static_cast<unsigned long>(volume), static_cast<unsigned long long>(index));
  return TakeMutex(mutexName);
}

void ReleaseSaveLock(HANDLE lock) {
  if (lock == nullptr) return;
  ReleaseMutex(lock);
  CloseHandle(lock);
}
