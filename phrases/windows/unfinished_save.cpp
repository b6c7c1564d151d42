#include "phrases/unfinished_save.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

#include "phrases/descriptor_writer.h"
#include "phrases/windows/save_target.h"
#include "phrases/windows/wide_text.h"

namespace {

constexpr size_t kHexDigits = 16;
// From 1601, in units of 100 ns, to 1970.
constexpr int64_t kUnixEpochInFileTime = 116444736000000000;

bool IsCopyName(std::wstring_view name) {
  constexpr size_t kPrefixLength = std::size(kOldContentsCopyPrefix) - 1;
  if (!name.starts_with(kOldContentsCopyPrefix) || name.size() != kPrefixLength + kHexDigits) {
    return false;
  }
  return std::all_of(name.begin() + kPrefixLength, name.end(), [](wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f');
  });
}

// The directory, with its final '\', of the file that `path` names; empty when there is none.
std::wstring DirectoryOfTarget(const char* path) {
  std::wstring target;
  if (!ResolveSaveTarget(WidePath(path), &target)) return {};
  if (GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
  return target.substr(0, target.find_last_of(L'\\') + 1);
}

std::vector<UnfinishedSaveCopy> CopiesIn(const std::wstring& directory) {
  std::vector<UnfinishedSaveCopy> copies;
  WIN32_FIND_DATAW found;
  const std::wstring pattern = directory + kOldContentsCopyPrefix + L"*";
  const HANDLE search =
      FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return copies;
  do {
    if (!IsCopyName(found.cFileName)) continue;
    const std::wstring path = directory + found.cFileName;
    // A running Save holds its copy open without sharing.
    const HANDLE copy = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (copy == INVALID_HANDLE_VALUE) continue;
    CloseHandle(copy);
    const int64_t written =
        static_cast<int64_t>(static_cast<uint64_t>(found.ftLastWriteTime.dwHighDateTime) << 32 |
                             found.ftLastWriteTime.dwLowDateTime);
    copies.push_back({Utf8FromWide(path),
                      static_cast<int64_t>(static_cast<uint64_t>(found.nFileSizeHigh) << 32 |
                                           found.nFileSizeLow),
                      (written - kUnixEpochInFileTime) * 100});
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) {
    return a.modifiedNanoseconds > b.modifiedNanoseconds;
  });
  return copies;
}

FileFailure LastFailure() {
  return FileFailure::OfError(static_cast<int>(GetLastError()));
}

}  // namespace

std::vector<UnfinishedSaveCopy> FindUnfinishedSaveCopies(const char* path) {
  const std::wstring directory = DirectoryOfTarget(path);
  if (directory.empty()) return {};
  return CopiesIn(directory);
}

FileFailure RestoreUnfinishedSaveCopy(const char* path, const std::string& copyPath) {
  const std::wstring directory = DirectoryOfTarget(path);
  if (directory.empty()) return {FileProblem::kChangedByAnotherProgram, 0};
  const HANDLE lock = TakeSaveLock(directory);
  if (lock == nullptr) return LastFailure();
  FileFailure failure;
  const std::vector<UnfinishedSaveCopy> copies = CopiesIn(directory);
  const bool known = std::any_of(copies.begin(), copies.end(), [&](const UnfinishedSaveCopy& copy) {
    return copy.path == copyPath;
  });
  std::wstring target;
  ResolveSaveTarget(WidePath(path), &target);
  // No other program may open the copy while its contents go back.
  const HANDLE copy = known ? CreateFileW(WidePath(copyPath.c_str()).c_str(), GENERIC_READ | DELETE,
                                          0, nullptr, OPEN_EXISTING, 0, nullptr)
                            : INVALID_HANDLE_VALUE;
  if (copy == INVALID_HANDLE_VALUE) {
    failure = {FileProblem::kChangedByAnotherProgram, 0};
  } else if ((GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_READONLY) != 0) {
    failure = {FileProblem::kFileReadOnly, ERROR_FILE_READ_ONLY};
  } else {
    // In place, so that every name of the file sees the old contents.
    const HANDLE file = CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    CDescriptorWriter writer;
    LARGE_INTEGER start = {};
    if (file == INVALID_HANDLE_VALUE) {
      failure = LastFailure();
    } else if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN) || !SetEndOfFile(file) ||
               !writer.Start(reinterpret_cast<NativeFile>(file)) ||
               !writer.WriteContentsOf(reinterpret_cast<NativeFile>(copy)) ||
               !FlushFileBuffers(file)) {
      failure = LastFailure();
    }
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (failure.problem == FileProblem::kNone) {
      // The contents are back and on disk; the copy goes as its handle closes.
      FILE_DISPOSITION_INFO remove = {TRUE};
      SetFileInformationByHandle(copy, FileDispositionInfo, &remove, sizeof(remove));
    }
    CloseHandle(copy);
  }
  ReleaseSaveLock(lock);
  return failure;
}
