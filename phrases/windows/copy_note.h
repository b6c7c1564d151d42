#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// A note, in the user's own cache folder, of the copy of old contents that a Save in place
// keeps beside a file with more than one name. A Load looks for copies beside the name it is
// given, and a name in another directory would never find the copy of a Save through this one
// if it was killed; every Load also looks at the notes of its file's volume and index, in that
// one small folder of the user's own. A note is named as its copy is, with a prefix of its own,
// and holds the copy's full path in UTF-8.
class CCopyNote {
 public:
  CCopyNote() = default;
  CCopyNote(const CCopyNote&) = delete;
  CCopyNote& operator=(const CCopyNote&) = delete;

  // Notes the copy at `copyPath` (in full, its name one of a copy's) and makes the note
  // durable. False when the user has no cache folder of their own or it takes no note; the
  // copy is then found only beside the name it stands beside.
  bool Write(const std::wstring& copyPath);
  // Removes the note, once its copy is gone.
  void Remove();
  // Leaves the note for the copy that the user is to find, and forgets it.
  void Keep();

 private:
  std::wstring m_path;
};

// The folder of the notes: "Tarnel Demo App\Cache" in the user's local application data
// (%LOCALAPPDATA%, as Windows sets it for each user, or else the known folder); empty when
// there is none.
std::wstring UserCacheDirectory();

// The cache folder with its final '\', each level of it that this program makes checked to be
// the user's own; with `create`, made where missing. Empty when it cannot be had.
std::wstring OwnUserCacheDirectory(bool create);

// The full paths that the user's notes give of copies of the file with the volume serial
// number `volume` and the file index `index`. Only notes that are the user's own files count,
// in a cache folder of the user's own, and only paths that end in the name of such a copy.
std::vector<std::wstring> NotedCopyPaths(uint32_t volume, uint64_t index);

// Removes the note of the copy at `copyPath`, if there is one.
void RemoveNoteOfCopy(const std::wstring& copyPath);

// Whether `handle`, open with READ_CONTROL and FILE_FLAG_OPEN_REPARSE_POINT, is a file (or,
// with `directory`, a folder) on a disk that the user owns and that is no reparse point: no
// link or junction that another user planted to lead elsewhere.
bool IsTheUsersOwn(HANDLE handle, bool directory = false);
