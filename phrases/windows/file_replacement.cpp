#include "phrases/windows/file_replacement.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "phrases/windows/file_information.h"
#include "phrases/windows/save_target.h"
#include "phrases/windows/wide_text.h"

namespace {

// Hidden from nobody, as Windows has no leading-dot convention, but of a form that the next
// Save recognises as its own.
constexpr wchar_t kTemporaryPrefix[] = L".tarnel-save-";
constexpr size_t kHexDigits = 16;
constexpr int kMaxNameAttempts = 100;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Distinct for every call of this process, and unlikely to meet another process's.
uint64_t UniqueNumber() {
  static uint64_t s_calls = 0;
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return (static_cast<uint64_t>(counter.QuadPart) * 0x9E3779B97F4A7C15ULL) ^
         (static_cast<uint64_t>(GetCurrentProcessId()) << 40) ^ ++s_calls;
}

std::wstring UniqueName(const wchar_t* prefix) {
  wchar_t digits[kHexDigits + 1];
  std::swprintf(digits, kHexDigits + 1, L"%016llx",
                static_cast<unsigned long long>(UniqueNumber()));
  return prefix + std::wstring(digits);
}

bool IsTemporaryName(std::wstring_view name) {
  constexpr size_t kPrefixLength = std::size(kTemporaryPrefix) - 1;
  if (!name.starts_with(kTemporaryPrefix) || name.size() != kPrefixLength + kHexDigits)
    return false;
  for (const wchar_t digit : name.substr(kPrefixLength)) {
    if (!((digit >= L'0' && digit <= L'9') || (digit >= L'a' && digit <= L'f'))) return false;
  }
  return true;
}

void Close(HANDLE* handle) {
  if (*handle != INVALID_HANDLE_VALUE) CloseHandle(*handle);
  *handle = INVALID_HANDLE_VALUE;
}

bool Truncate(HANDLE file) {
  LARGE_INTEGER start = {};
  return SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

// Gives the open file `file` the name `path`, which must not exist yet.
bool RenameOpenFile(HANDLE file, const std::wstring& path) {
  const size_t nameBytes = path.size() * sizeof(wchar_t);
  std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = FALSE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(nameBytes);
  std::memcpy(rename->FileName, path.data(), nameBytes);
  return SetFileInformationByHandle(file, FileRenameInfo, rename,
                                    static_cast<DWORD>(buffer.size()));
}

}  // namespace

CFileReplacement::~CFileReplacement() {
  if (m_route == Route::kInPlace && m_targetChanged) RestoreFromCopy();
  CloseHandles();
  ReleaseSaveLock(m_fileLock);
  ReleaseSaveLock(m_lock);
}

void CFileReplacement::CloseHandles() {
  Close(&m_target);
  Close(&m_newFile);
  if (!m_newFilePath.empty()) DeleteFileW(m_newFilePath.c_str());
  m_newFilePath.clear();
  Close(&m_copy);
  // The copy first: a note left without its copy leads nowhere and is passed over.
  if (!m_copyPath.empty()) DeleteFileW(m_copyPath.c_str());
  m_copyPath.clear();
  m_copyNote.Remove();
}

bool CFileReplacement::Fail(FileProblem permissionProblem) {
  return Fail(FileFailure::OfError(static_cast<int>(GetLastError()), permissionProblem));
}

bool CFileReplacement::Fail(FileFailure failure) {
  if (m_failure.problem == FileProblem::kNone) m_failure = failure;
  return false;
}

bool CFileReplacement::Begin(const char* path, const FileIdentity* expected) {
  const std::wstring widePath = WidePath(path);
  // CON or NUL would name the device wherever the path points.
  if (widePath.empty() || IsReservedDeviceName(widePath)) {
    return Fail(FileFailure{FileProblem::kNotARegularFile, ERROR_INVALID_NAME});
  }
  if (!ResolveSaveTarget(widePath, &m_targetPath)) return Fail();
  const size_t separator = m_targetPath.find_last_of(L'\\');
  if (separator == std::wstring::npos || separator + 1 == m_targetPath.size()) {
    return Fail(FileFailure{FileProblem::kNotARegularFile, ERROR_DIRECTORY});
  }
  m_directory = m_targetPath.substr(0, separator + 1);
  m_workDirectory = m_directory;
  m_lock = TakeSaveLock(m_directory);
  if (m_lock == nullptr) return Fail();
  if (expected != nullptr &&
      FileIdentity::OfPath(Utf8FromWide(m_targetPath).c_str()) != *expected) {
    return Fail(FileFailure{FileProblem::kChangedByAnotherProgram, 0});
  }

  const DWORD attributes = GetFileAttributesW(m_targetPath.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    // The read-only attribute is the user's word that the file must not change.
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      SetLastError(ERROR_FILE_READ_ONLY);
      return Fail(FileFailure{FileProblem::kFileReadOnly, ERROR_FILE_READ_ONLY});
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return Fail(FileFailure{FileProblem::kNotARegularFile, ERROR_DIRECTORY});
    }
    m_target = CreateFileW(m_targetPath.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    // Without the read-only attribute, a refusal is the file's security speaking.
    if (m_target == INVALID_HANDLE_VALUE) return Fail();
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileType(m_target) != FILE_TYPE_DISK) {
      return Fail(FileFailure{FileProblem::kNotARegularFile, 0});
    }
    if (!GetFileInformationByHandle(m_target, &information) ||
        !GetFileInformationByHandleEx(m_target, FileBasicInfo, &m_targetBasics,
                                      sizeof(m_targetBasics))) {
      return Fail();
    }
    m_links = information.nNumberOfLinks;
    const uint64_t index =
        static_cast<uint64_t>(information.nFileIndexHigh) << 32 | information.nFileIndexLow;
    m_copyPrefix = OldContentsCopyPrefix(information.dwVolumeSerialNumber, index);
    // A Save through another name, in another directory, holds that directory's mutex and
    // this one; the file is looked at again once it is held.
    if (m_links > 1) {
      m_fileLock = TakeFileSaveLock(information.dwVolumeSerialNumber, index);
      if (m_fileLock == nullptr) return Fail();
      if (expected != nullptr && (!GetFileInformationByHandle(m_target, &information) ||
                                  IdentityFromInformation(information) != *expected)) {
        return Fail(FileFailure{FileProblem::kChangedByAnotherProgram, 0});
      }
    }
  } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
    return Fail();
  }
  RemoveStaleFiles();
  m_newFile = CreateTemporaryFile(&m_newFilePath);
  // A directory that takes no new file may still hold a file that the user can write: that is
  // written in place, with the new contents and the copy of the old ones in the user's cache.
  const DWORD refusal = m_newFile == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
  const bool inCache = refusal == ERROR_ACCESS_DENIED && m_target != INVALID_HANDLE_VALUE;
  if (inCache) {
    m_workDirectory = OwnUserCacheDirectory(true);
    if (!m_workDirectory.empty()) {
      RemoveStaleFiles();
      m_newFile = CreateTemporaryFile(&m_newFilePath);
    }
  }
  // Why the file's own directory took none, should the cache take none either.
  if (m_newFile == INVALID_HANDLE_VALUE) {
    return Fail(
        FileFailure::OfError(static_cast<int>(refusal), FileProblem::kDirectoryNotWritable));
  }
  // Replacing a file of several names would leave the others with the old text.
  if (m_links > 1 || inCache) {
    m_route = Route::kInPlace;
  } else {
    m_route = Route::kReplacing;
    // ReplaceFileW must be able to open the old file for itself.
    Close(&m_target);
  }
  if (m_writer.Start(reinterpret_cast<NativeFile>(m_newFile))) return true;
  return Fail(FileFailure{FileProblem::kOther, ERROR_NOT_ENOUGH_MEMORY});
}

HANDLE CFileReplacement::CreateTemporaryFile(std::wstring* path) const {
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    *path = m_workDirectory + UniqueName(kTemporaryPrefix);
    // No sharing: while it is open, no other program can open it, and no other Save can take
    // it for a stale one and remove it. DELETE lets it be renamed while open.
    const HANDLE file = CreateFileW(path->c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  path->clear();
  return INVALID_HANDLE_VALUE;
}

void CFileReplacement::RemoveStaleFiles() const {
  WIN32_FIND_DATAW found;
  const std::wstring pattern = m_workDirectory + kTemporaryPrefix + L"*";
  const HANDLE search =
      FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    // A running Save holds its file open without sharing, so that it cannot be removed.
    if (IsTemporaryName(found.cFileName)) DeleteFileW((m_workDirectory + found.cFileName).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

bool CFileReplacement::Commit() {
  bool written = m_writer.Flush();
  if (!written) Fail(FileFailure::OfError(m_writer.Error()));
  written = written && (FlushFileBuffers(m_newFile) || Fail());
  const bool committed =
      written && (m_route == Route::kInPlace ? CommitInPlace() : CommitReplacing());
  if (!committed) Fail();
  m_route = Route::kNone;
  CloseHandles();
  // Read while the lock is still held, so that a Save by another program right after this one
  // is seen as the change it is.
  if (committed) m_writtenIdentity = FileIdentity::OfPath(Utf8FromWide(m_targetPath).c_str());
  return committed;
}

bool CFileReplacement::CommitReplacing() {
  const bool replacing = GetFileAttributesW(m_targetPath.c_str()) != INVALID_FILE_ATTRIBUTES;
  if (replacing) {
    // ReplaceFileW carries these over itself; given here too, they also survive a system
    // whose ReplaceFileW does not (Wine's). The times of the last write and change are the
    // new file's own.
    FILE_BASIC_INFO basics = {};
    basics.CreationTime = m_targetBasics.CreationTime;
    basics.FileAttributes =
        m_targetBasics.FileAttributes == 0 ? FILE_ATTRIBUTE_NORMAL : m_targetBasics.FileAttributes;
    if (!SetFileInformationByHandle(m_newFile, FileBasicInfo, &basics, sizeof(basics))) {
      return false;
    }
  }
  Close(&m_newFile);
  if (!replacing) {
    // Not over a file that another program made meanwhile.
    if (!MoveFileExW(m_newFilePath.c_str(), m_targetPath.c_str(), MOVEFILE_WRITE_THROUGH)) {
      return false;
    }
    m_newFilePath.clear();
    return true;
  }
  // A program that holds the old file open without letting it be renamed keeps the
  // replacement out; asked first, ReplaceFileW is spared a failure in mid-course.
  const HANDLE probe = CreateFileW(m_targetPath.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return false;
  CloseHandle(probe);
  if (ReplaceFileW(m_targetPath.c_str(), m_newFilePath.c_str(), nullptr,
                   REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
    m_newFilePath.clear();
    return true;
  }
  switch (GetLastError()) {
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
      // The old file is already out of the way under a name of the system's; the new one
      // still has its own and goes in.
      if (!MoveFileExW(m_newFilePath.c_str(), m_targetPath.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return false;
      }
      m_newFilePath.clear();
      return true;
    case ERROR_ACCESS_DENIED:
      // A file whose security this user may not give to another: written in place, it keeps
      // all of it.
      m_newFile = CreateFileW(m_newFilePath.c_str(), GENERIC_READ | DELETE, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
      m_target = CreateFileW(m_targetPath.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                             OPEN_EXISTING, 0, nullptr);
      if (m_newFile == INVALID_HANDLE_VALUE || m_target == INVALID_HANDLE_VALUE) return false;
      m_route = Route::kInPlace;
      return CommitInPlace();
    default:
      return false;
  }
}

bool CFileReplacement::CommitInPlace() {
  // The copy gets its lasting name only once it is whole and on disk.
  m_copy = CreateTemporaryFile(&m_copyPath);
  if (m_copy == INVALID_HANDLE_VALUE || !CopyContents(m_target, m_copy) ||
      !FlushFileBuffers(m_copy)) {
    return false;
  }
  std::wstring lastingPath;
  for (int attempt = 0; attempt < kMaxNameAttempts && lastingPath.empty(); ++attempt) {
    const std::wstring candidate = m_workDirectory + UniqueName(m_copyPrefix.c_str());
    if (RenameOpenFile(m_copy, candidate)) {
      lastingPath = candidate;
    } else if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
      return false;
    }
  }
  if (lastingPath.empty()) return false;
  m_copyPath = lastingPath;
  // Without the note, a Save through this name that is cut short would go unnoticed through a
  // name in another directory; but the note only helps, and the Save goes on without one.
  if (m_links > 1 && m_workDirectory == m_directory) m_copyNote.Write(m_copyPath);
  m_targetChanged = true;
  if (!CopyContents(m_newFile, m_target) || !FlushFileBuffers(m_target)) {
    // Noted first: putting the old contents back makes calls of its own.
    Fail();
    RestoreFromCopy();
    return false;
  }
  m_targetChanged = false;
  // A copy that cannot be removed only costs room: the new contents are in place and flushed.
  return true;
}

bool CFileReplacement::CopyContents(HANDLE from, HANDLE to) {
  return Truncate(to) && m_writer.Start(reinterpret_cast<NativeFile>(to)) &&
         m_writer.WriteContentsOf(reinterpret_cast<NativeFile>(from));
}

void CFileReplacement::RestoreFromCopy() {
  m_targetChanged = false;
  if (CopyContents(m_copy, m_target) && FlushFileBuffers(m_target)) return;
  // The user must be told where the old contents are.
  m_keptCopyPath = PathForPeople(m_copyPath);
  m_copyNote.Keep();
  Close(&m_copy);
  m_copyPath.clear();
}
