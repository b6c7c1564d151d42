#include "location/phrase_file_location.h"

#include <windows.h>

#include "phrases/windows/known_folder.h"
#include "phrases/windows/wide_text.h"

namespace {

constexpr char kPhraseFileName[] = "userdef.txt";
// The per-user folder takes the product's name, as Windows programs name theirs.
constexpr char kApplicationFolder[] = "Tarnel Demo App";

// The path in full, with '\' between its steps and without a final one, in one case, so that
// paths of one directory compare equal.
std::wstring ComparablePath(const std::string& path) {
  const std::wstring wide = WidePath(path.c_str());
  wchar_t full[32768];
  const DWORD length =
      GetFullPathNameW(wide.c_str(), static_cast<DWORD>(std::size(full)), full, nullptr);
  if (length == 0 || length >= std::size(full)) return {};
  std::wstring comparable(full, length);
  while (comparable.size() > 3 && comparable.back() == L'\\') comparable.pop_back();
  CharUpperBuffW(comparable.data(), static_cast<DWORD>(comparable.size()));
  return comparable;
}

bool IsWithin(const std::wstring& path, const std::wstring& directory) {
  if (directory.empty() || !path.starts_with(directory)) return false;
  return path.size() == directory.size() || path[directory.size()] == L'\\';
}

// Whether a new file can be made in `directory`: the one sure test on Windows, where the
// access rules of a folder are too many to read.
bool CanWriteIn(const std::string& directory) {
  const std::wstring probe = WidePath(JoinPath(directory, ".tarnel-write-test").c_str());
  const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_EXISTS;
  CloseHandle(file);
  return true;
}

bool Exists(const std::string& path) {
  return GetFileAttributesW(WidePath(path.c_str()).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

std::string JoinPath(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory.back() == '\\' || directory.back() == '/') {
    return directory + name;
  }
  return directory + '\\' + name;
}

std::string UserDataDirectory() {
  return KnownFolderPath(FOLDERID_LocalAppData);
}

std::string UserConfigDirectory() {
  return KnownFolderPath(FOLDERID_RoamingAppData);
}

std::string RunningExecutableDirectory() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return ".";
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::wstring::size_type separator = path.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return ".";
  // "C:\" keeps its separator; any other directory drops it.
  return Utf8FromWide(path.substr(0, separator == 2 ? 3 : separator));
}

std::vector<std::string> InstalledBinaryDirectories() {
  std::vector<std::string> directories;
  for (REFKNOWNFOLDERID folder : {FOLDERID_ProgramFiles, FOLDERID_ProgramFilesX86}) {
    const std::string path = KnownFolderPath(folder);
    if (!path.empty()) directories.push_back(path);
  }
  return directories;
}

PhraseFileLocation LocatePhraseFile(const std::string& executableDirectory,
                                    const std::vector<std::string>& installedDirectories) {
  const std::string besideExecutable = JoinPath(executableDirectory, kPhraseFileName);
  const std::wstring directory = ComparablePath(executableDirectory);
  bool installed = !CanWriteIn(executableDirectory);
  for (const std::string& installedDirectory : installedDirectories) {
    installed = installed || IsWithin(directory, ComparablePath(installedDirectory));
  }
  if (!installed) return {besideExecutable, besideExecutable};

  // An installed copy: each user keeps their own file among their roaming application data,
  // which starts out as the one shipped beside the executable.
  const std::string dataDirectory = KnownFolderPath(FOLDERID_RoamingAppData);
  if (dataDirectory.empty()) return {besideExecutable, besideExecutable};
  const std::string userCopy =
      JoinPath(JoinPath(dataDirectory, kApplicationFolder), kPhraseFileName);
  if (Exists(userCopy)) return {userCopy, userCopy};
  return {besideExecutable, userCopy};
}

bool PrepareSaveDirectory(const std::string& savePath) {
  const std::string::size_type lastSeparator = savePath.find_last_of("\\/");
  if (lastSeparator == std::string::npos) return true;
  const std::string directory = savePath.substr(0, lastSeparator);
  // SHCreateDirectoryExW makes every missing level, each with the default security that its
  // parent passes on: below the user's profile, theirs alone.
  const std::wstring wide = WidePath(directory.c_str());
  SHCreateDirectoryExW(nullptr, wide.c_str(), nullptr);
  // Made now or before, it must be a directory: a file of that name does not do.
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
