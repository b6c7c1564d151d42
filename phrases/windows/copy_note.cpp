#include "phrases/windows/copy_note.h"

#include <aclapi.h>

#include <string_view>

#include "phrases/windows/known_folder.h"
#include "phrases/windows/save_target.h"
#include "phrases/windows/wide_text.h"

namespace {

constexpr wchar_t kNotePrefix[] = L"tarnel-copy-note-";
constexpr wchar_t kApplicationFolder[] = L"Tarnel Demo App";
constexpr wchar_t kCacheFolder[] = L"Cache";
// A full path in UTF-8 never takes more.
constexpr int64_t kMaxNoteBytes = 3 * 32768;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::wstring NameOf(const std::wstring& path) {
  return path.substr(path.find_last_of(L'\\') + 1);
}

// The note's name for the copy named `copyName`, or for the prefix of such names; empty for a
// name of another kind.
std::wstring NoteNameOf(std::wstring_view copyName) {
  if (!copyName.starts_with(kOldContentsCopyPrefix)) return {};
  return kNotePrefix + std::wstring(copyName.substr(std::size(kOldContentsCopyPrefix) - 1));
}

// The copy's name that the note named `noteName` is for.
std::wstring CopyNameOf(std::wstring_view noteName) {
  return kOldContentsCopyPrefix + std::wstring(noteName.substr(std::size(kNotePrefix) - 1));
}

// Whether `sid` is the user's, or the one the user's new files get as their owner (for an
// administrator with full rights, the Administrators group).
bool IsTheUsersSid(PSID sid) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  bool own = false;
  for (const TOKEN_INFORMATION_CLASS kind : {TokenUser, TokenOwner}) {
    DWORD size = 0;
    GetTokenInformation(token, kind, nullptr, 0, &size);
    std::string buffer(size, '\0');
    if (size == 0 || !GetTokenInformation(token, kind, buffer.data(), size, &size)) continue;
    const PSID candidate = kind == TokenUser
                               ? reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid
                               : reinterpret_cast<TOKEN_OWNER*>(buffer.data())->Owner;
    own = own || EqualSid(sid, candidate);
  }
  CloseHandle(token);
  return own;
}

// Opens what is at `path` itself, a reparse point not followed, for `access` and for reading
// its owner.
HANDLE OpenItself(const std::wstring& path, DWORD access, DWORD share, bool directory = false) {
  return CreateFileW(path.c_str(), access | READ_CONTROL, share, nullptr, OPEN_EXISTING,
                     FILE_FLAG_OPEN_REPARSE_POINT | (directory ? FILE_FLAG_BACKUP_SEMANTICS : 0),
                     nullptr);
}

// Whether the folder at `path` is the user's own; with `create`, made first where missing,
// with the security its parent passes on.
bool IsOwnFolder(const std::wstring& path, bool create) {
  if (create && !CreateDirectoryW(path.c_str(), nullptr) &&
      GetLastError() != ERROR_ALREADY_EXISTS) {
    return false;
  }
  const HANDLE folder = OpenItself(path, 0, kShareAll, true);
  if (folder == INVALID_HANDLE_VALUE) return false;
  const bool own = IsTheUsersOwn(folder, true);
  CloseHandle(folder);
  return own;
}

// What the note at `path` says, when it is a file of the user's own; empty otherwise.
std::wstring ReadNote(const std::wstring& path) {
  const HANDLE note = OpenItself(path, GENERIC_READ, FILE_SHARE_READ);
  if (note == INVALID_HANDLE_VALUE) return {};
  LARGE_INTEGER size = {};
  std::string text;
  if (IsTheUsersOwn(note) && GetFileSizeEx(note, &size) && size.QuadPart > 0 &&
      size.QuadPart < kMaxNoteBytes) {
    text.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!ReadFile(note, text.data(), static_cast<DWORD>(text.size()), &read, nullptr) ||
        read != text.size()) {
      text.clear();
    }
  }
  CloseHandle(note);
  return text.find('\0') == std::string::npos ? WideFromUtf8(text) : std::wstring();
}

// Whether `path` is in full: from a drive ("C:\") or in the "\\" forms.
bool IsFullPath(std::wstring_view path) {
  return path.starts_with(L"\\\\") || (path.size() > 2 && path[1] == L':' && path[2] == L'\\');
}

}  // namespace

bool CCopyNote::Write(const std::wstring& copyPath) {
  const std::wstring name = NoteNameOf(NameOf(copyPath));
  const std::wstring cache = name.empty() ? std::wstring() : OwnUserCacheDirectory(true);
  if (cache.empty()) return false;
  const HANDLE note = CreateFileW((cache + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (note == INVALID_HANDLE_VALUE) return false;
  m_path = cache + name;
  const std::string text = Utf8FromWide(copyPath);
  DWORD written = 0;
  const bool durable =
      WriteFile(note, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
      written == text.size() && FlushFileBuffers(note);
  CloseHandle(note);
  if (!durable) Remove();
  return durable;
}

void CCopyNote::Remove() {
  if (!m_path.empty()) DeleteFileW(m_path.c_str());
  m_path.clear();
}

void CCopyNote::Keep() {
  m_path.clear();
}

std::wstring UserCacheDirectory() {
  // Windows sets the variable for every user; it also lets a test give a folder of its own.
  std::wstring base(32768, L'\0');
  const DWORD length =
      GetEnvironmentVariableW(L"LOCALAPPDATA", base.data(), static_cast<DWORD>(base.size()));
  base = length > 0 && length < base.size() ? base.substr(0, length)
                                            : WideFromUtf8(KnownFolderPath(FOLDERID_LocalAppData));
  std::wstring cache = WidePath(Utf8FromWide(base).c_str());
  if (!IsFullPath(cache)) return {};
  while (cache.back() == L'\\') cache.pop_back();
  return cache + L'\\' + kApplicationFolder + L'\\' + kCacheFolder;
}

std::wstring OwnUserCacheDirectory(bool create) {
  const std::wstring cache = UserCacheDirectory();
  if (cache.empty()) return {};
  const std::wstring application = cache.substr(0, cache.find_last_of(L'\\'));
  if (!IsOwnFolder(application, create) || !IsOwnFolder(cache, create)) return {};
  return cache + L'\\';
}

std::vector<std::wstring> NotedCopyPaths(uint32_t volume, uint64_t index) {
  const std::wstring cache = OwnUserCacheDirectory(false);
  if (cache.empty()) return {};
  const std::wstring copyPrefix = OldContentsCopyPrefix(volume, index);
  const std::wstring prefix = NoteNameOf(copyPrefix);
  std::vector<std::wstring> paths;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileExW((cache + prefix + L'*').c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return paths;
  do {
    const std::wstring_view noteName = found.cFileName;
    if (!noteName.starts_with(prefix)) continue;
    const std::wstring copyName = CopyNameOf(noteName);
    if (!IsOldContentsCopyName(copyName, copyPrefix)) continue;
    // The note's own name says which copy it is for.
    const std::wstring path = ReadNote(cache + found.cFileName);
    if (IsFullPath(path) && path.ends_with(L'\\' + copyName)) paths.push_back(path);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return paths;
}

void RemoveNoteOfCopy(const std::wstring& copyPath) {
  const std::wstring name = NoteNameOf(NameOf(copyPath));
  const std::wstring cache = name.empty() ? std::wstring() : OwnUserCacheDirectory(false);
  if (!cache.empty()) DeleteFileW((cache + name).c_str());
}

bool IsTheUsersOwn(HANDLE handle, bool directory) {
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
      ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) != directory) {
    return false;
  }
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                      nullptr, &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  const bool own = owner != nullptr && IsTheUsersSid(owner);
  LocalFree(descriptor);
  return own;
}
