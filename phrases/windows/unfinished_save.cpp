#include "phrases/unfinished_save.h"

#include <windows.h>

#include <algorithm>

#include "phrases/descriptor_writer.h"
#include "phrases/windows/copy_note.h"
#include "phrases/windows/save_target.h"
#include "phrases/windows/wide_text.h"

namespace {

// From 1601, in units of 100 ns, to 1970.
constexpr int64_t kUnixEpochInFileTime = 116444736000000000;

// The file that `path` names, in full, and its volume and index.
struct TargetFile {
  std::wstring path;
  std::wstring directory;  // with its final '\'
  BY_HANDLE_FILE_INFORMATION information = {};
};

// The file that `path` names, as Save follows its links; false when there is none.
bool FindTarget(const char* path, TargetFile* target) {
  if (!ResolveSaveTarget(WidePath(path), &target->path)) return false;
  const HANDLE file =
      CreateFileW(target->path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool found = GetFileInformationByHandle(file, &target->information) != 0;
  CloseHandle(file);
  target->directory = target->path.substr(0, target->path.find_last_of(L'\\') + 1);
  return found;
}

uint64_t IndexOf(const BY_HANDLE_FILE_INFORMATION& information) {
  return static_cast<uint64_t>(information.nFileIndexHigh) << 32 | information.nFileIndexLow;
}

std::wstring CopyPrefixOf(const TargetFile& target) {
  return OldContentsCopyPrefix(target.information.dwVolumeSerialNumber,
                               IndexOf(target.information));
}

// The copies found so far, each once however many ways lead to it.
class CFoundCopies {
 public:
  explicit CFoundCopies(const TargetFile& target) : m_prefix(CopyPrefixOf(target)) {}

  // Adds the copy at `path` when its name is one of the file's copies, it is a file on a disk
  // and no link, no running Save holds it (a Save holds its copy open without sharing) and,
  // with `ownOnly`, it is the user's own.
  void Add(const std::wstring& path, bool ownOnly = false) {
    if (!IsOldContentsCopyName(path.substr(path.find_last_of(L'\\') + 1), m_prefix)) return;
    const HANDLE copy = CreateFileW(path.c_str(), GENERIC_READ | READ_CONTROL, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (copy == INVALID_HANDLE_VALUE) return;
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileType(copy) == FILE_TYPE_DISK && GetFileInformationByHandle(copy, &information) &&
        (information.dwFileAttributes &
         (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0 &&
        (!ownOnly || IsTheUsersOwn(copy)) &&
        std::none_of(m_files.begin(), m_files.end(), [&](const BY_HANDLE_FILE_INFORMATION& found) {
          return found.dwVolumeSerialNumber == information.dwVolumeSerialNumber &&
                 IndexOf(found) == IndexOf(information);
        })) {
      m_files.push_back(information);
      const int64_t written = static_cast<int64_t>(
          static_cast<uint64_t>(information.ftLastWriteTime.dwHighDateTime) << 32 |
          information.ftLastWriteTime.dwLowDateTime);
      m_copies.push_back(
          {PathForPeople(path),
           static_cast<int64_t>(static_cast<uint64_t>(information.nFileSizeHigh) << 32 |
                                information.nFileSizeLow),
           (written - kUnixEpochInFileTime) * 100});
    }
    CloseHandle(copy);
  }

  // The copies in `directory` (with its final '\').
  void AddFrom(const std::wstring& directory) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW((directory + m_prefix + L'*').c_str(), FindExInfoBasic,
                                           &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
      Add(directory + found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }

  // The copies found, newest first.
  std::vector<UnfinishedSaveCopy> Newest() { return NewestFirst(std::move(m_copies)); }

 private:
  std::wstring m_prefix;
  std::vector<BY_HANDLE_FILE_INFORMATION> m_files;
  std::vector<UnfinishedSaveCopy> m_copies;
};

std::vector<UnfinishedSaveCopy> CopiesOf(const TargetFile& target) {
  CFoundCopies found(target);
  found.AddFrom(target.directory);
  // A Save in a directory that took no copy kept it in the user's cache.
  const std::wstring cache = OwnUserCacheDirectory(false);
  if (!cache.empty()) found.AddFrom(cache);
  // A Save through a name in another directory left its copy there, and a note of it in the
  // user's cache; the copy must be the user's own, as the note is.
  for (const std::wstring& noted :
       NotedCopyPaths(target.information.dwVolumeSerialNumber, IndexOf(target.information))) {
    found.Add(noted, true);
  }
  return found.Newest();
}

FileFailure LastFailure() {
  return FileFailure::OfError(static_cast<int>(GetLastError()));
}

// Puts the contents of `copy`, open, back into the target, in place; kNone on success.
FileFailure PutBack(const TargetFile& target, HANDLE copy) {
  if ((GetFileAttributesW(target.path.c_str()) & FILE_ATTRIBUTE_READONLY) != 0) {
    return {FileProblem::kFileReadOnly, ERROR_FILE_READ_ONLY};
  }
  const HANDLE file = CreateFileW(target.path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastFailure();
  FileFailure failure;
  CDescriptorWriter writer;
  LARGE_INTEGER start = {};
  if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN) || !SetEndOfFile(file) ||
      !writer.Start(reinterpret_cast<NativeFile>(file)) ||
      !writer.WriteContentsOf(reinterpret_cast<NativeFile>(copy)) || !FlushFileBuffers(file)) {
    failure = LastFailure();
  }
  CloseHandle(file);
  return failure;
}

}  // namespace

std::vector<UnfinishedSaveCopy> FindUnfinishedSaveCopies(const char* path) {
  TargetFile target;
  return FindTarget(path, &target) ? CopiesOf(target) : std::vector<UnfinishedSaveCopy>();
}

FileFailure RestoreUnfinishedSaveCopy(const char* path, const std::string& copyPath) {
  TargetFile target;
  if (!FindTarget(path, &target)) return {FileProblem::kChangedByAnotherProgram, 0};
  // Held as a Save through this name holds them, and as one through any other name writing the
  // file in place holds the second.
  const HANDLE lock = TakeSaveLock(target.directory);
  const HANDLE fileLock =
      lock == nullptr
          ? nullptr
          : TakeFileSaveLock(target.information.dwVolumeSerialNumber, IndexOf(target.information));
  if (fileLock == nullptr) {
    const FileFailure failure = LastFailure();
    ReleaseSaveLock(lock);
    return failure;
  }
  const std::vector<UnfinishedSaveCopy> copies = CopiesOf(target);
  const bool known = std::any_of(copies.begin(), copies.end(), [&](const UnfinishedSaveCopy& copy) {
    return copy.path == copyPath;
  });
  // No other program may open the copy while its contents go back.
  const HANDLE copy =
      known ? CreateFileW(WidePath(copyPath.c_str()).c_str(), GENERIC_READ | DELETE, 0, nullptr,
                          OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr)
            : INVALID_HANDLE_VALUE;
  FileFailure failure = {FileProblem::kChangedByAnotherProgram, 0};
  if (copy != INVALID_HANDLE_VALUE) {
    // In place, so that every name of the file sees the old contents.
    failure = PutBack(target, copy);
    if (failure.problem == FileProblem::kNone) {
      // The contents are back and on disk; the copy goes as its handle closes, and its note.
      FILE_DISPOSITION_INFO remove = {TRUE};
      SetFileInformationByHandle(copy, FileDispositionInfo, &remove, sizeof(remove));
      RemoveNoteOfCopy(WidePath(copyPath.c_str()));
    }
    CloseHandle(copy);
  }
  ReleaseSaveLock(fileLock);
  ReleaseSaveLock(lock);
  return failure;
}
