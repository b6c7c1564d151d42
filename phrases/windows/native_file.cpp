#include "phrases/native_file.h"

#include <windows.h>

#include "phrases/windows/file_information.h"
#include "phrases/windows/wide_text.h"

namespace {

HANDLE HandleOf(NativeFile file) {
  return reinterpret_cast<HANDLE>(file);
}

}  // namespace

FileIdentity FileIdentity::OfPath(const char* path) {
  // Opening for no access at all reads the file's information without disturbing any other
  // program's use of it; a symbolic link is followed.
  const HANDLE file =
      CreateFileW(WidePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  BY_HANDLE_FILE_INFORMATION information;
  const bool read = GetFileInformationByHandle(file, &information) != 0;
  CloseHandle(file);
  return read ? IdentityFromInformation(information) : FileIdentity{};
}

const int kDiskFullError = ERROR_DISK_FULL;
const int kNoMemoryError = ERROR_NOT_ENOUGH_MEMORY;

NativeFile OpenFileForReading(const char* path, OpenOutcome* outcome, FileIdentity* identity,
                              FileFailure* failure) {
  if (failure != nullptr) *failure = {};
  const std::wstring widePath = WidePath(path);
  // CON or NUL would open the console or the null device, whichever directory is named.
  if (IsReservedDeviceName(widePath)) {
    *outcome = OpenOutcome::kNotRegularFile;
    return kNoNativeFile;
  }
  // Other programs may go on reading, writing, renaming or removing the file while it is read,
  // as they may on POSIX systems. FILE_FLAG_BACKUP_SEMANTICS lets a directory open, so that it
  // is told apart from a file that may not be read.
  const HANDLE file = CreateFileW(widePath.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    *outcome = missing ? OpenOutcome::kMissing : OpenOutcome::kRefused;
    // A regular file there that may not be read, or that another program keeps to itself.
    const DWORD attributes =
        missing ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(widePath.c_str());
    if (failure != nullptr && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      *failure = FileFailure::OfError(static_cast<int>(error));
    }
    SetLastError(error);
    return kNoNativeFile;
  }
  // A pipe or a device would wait for a writer or hand out lines for ever.
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    CloseHandle(file);
    *outcome = OpenOutcome::kNotRegularFile;
    return kNoNativeFile;
  }
  *identity = IdentityFromInformation(information);
  *outcome = OpenOutcome::kOpened;
  return reinterpret_cast<NativeFile>(file);
}

// The rule is that of POSIX systems' sticky directories open to all, which Windows does not
// have; here no link is refused.
FileFailure LinkNotToFollow(const char*) {
  return {};
}

int64_t ReadNativeFile(NativeFile file, void* buffer, size_t size) {
  DWORD got = 0;
  const DWORD wanted = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
  if (ReadFile(HandleOf(file), buffer, wanted, &got, nullptr)) return got;
  return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
}

int64_t ReadNativeFileAt(NativeFile file, void* buffer, size_t size, int64_t offset) {
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  DWORD got = 0;
  const DWORD wanted = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
  if (ReadFile(HandleOf(file), buffer, wanted, &got, &at)) return got;
  return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
}

int64_t WriteNativeFileAt(NativeFile file, const void* bytes, size_t length, int64_t offset) {
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  DWORD written = 0;
  const DWORD wanted = length > MAXDWORD ? MAXDWORD : static_cast<DWORD>(length);
  if (!WriteFile(HandleOf(file), bytes, wanted, &written, &at)) return -1;
  return written;
}

int64_t NativeFileSize(NativeFile file) {
  LARGE_INTEGER size;
  return GetFileSizeEx(HandleOf(file), &size) ? size.QuadPart : -1;
}

void CloseNativeFile(NativeFile file) {
  CloseHandle(HandleOf(file));
}

int LastSystemErrorNumber() {
  return static_cast<int>(GetLastError());
}

void SetLastSystemErrorNumber(int error) {
  SetLastError(static_cast<DWORD>(error));
}

std::string LastSystemError() {
  return SystemErrorText(LastSystemErrorNumber());
}

std::string SystemErrorText(int error) {
  wchar_t* message = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  if (length == 0 || message == nullptr) return "error " + std::to_string(error);
  // Without the line end and the full stop, as the words stand inside a sentence.
  std::wstring_view text(message, length);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' ||
                           text.back() == L'.')) {
    text.remove_suffix(1);
  }
  std::string narrow = Utf8FromWide(text);
  LocalFree(message);
  return narrow;
}
