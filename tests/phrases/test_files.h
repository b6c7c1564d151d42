#pragma once

#include <string>
#include <vector>

// A fresh directory under $TMPDIR (or /tmp), removed with everything in it at destruction.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();

  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::string& path() const { return m_path; }
  std::string File(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

// The whole contents of a file, byte for byte; "<missing>" when it cannot be read.
std::string ReadFileBytes(const std::string& path);
// Creates or replaces a file with exactly `bytes`.
void WriteFileBytes(const std::string& path, const std::string& bytes);
// The names in a directory, sorted, "." and ".." left out.
std::vector<std::string> ListDirectory(const std::string& path);
// The permission bits of a file, or -1 when it does not exist.
int PermissionBits(const std::string& path);
