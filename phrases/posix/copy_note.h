#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A note, in the user's cache directory, of the copy of old contents that a Save in place
// keeps beside a file with more than one name. A Load looks for copies beside the name it is
// given, and a name in another directory would never find the copy of a Save through this
// one if it was killed; every Load also looks at the notes of its file's device and inode,
// in that one small directory of the user's own. A note is named as its copy is, with a
// prefix of its own, and holds the copy's absolute path.
class CCopyNote {
 public:
  CCopyNote() = default;
  // Closes the directory; the note itself stays unless it was removed.
  ~CCopyNote();

  CCopyNote(const CCopyNote&) = delete;
  CCopyNote& operator=(const CCopyNote&) = delete;

  // Notes the copy named `copyName` in the directory open as `copyDirectory`, and makes the
  // note durable. False when the user has no cache directory of their own or it takes no
  // note; the copy is then found only beside the name it stands beside.
  bool Write(int copyDirectory, const char* copyName);
  // Removes the note, once its copy is gone.
  void Remove();
  // Leaves the note for the copy that the user is to find, and forgets it.
  void Keep();

 private:
  int m_cache = -1;
  std::string m_name;
};

// The absolute paths that the user's notes give of copies of the file with the device and
// inode numbers `device` and `inode`. Only notes that the user owns and nobody else may write
// count, in a cache directory closed to others, and only paths that end in the name of such
// a copy.
std::vector<std::string> NotedCopyPaths(dev_t device, ino_t inode);

// Removes the note of the copy at `copyPath`, if there is one.
void RemoveNoteOfCopy(const std::string& copyPath);
