#pragma once

#include <cstdlib>
#include <string>
#include <vector>

// Whether the tests run on Windows, where a few conditions that tests set up on POSIX systems
// have no counterpart; such a test says why it is skipped.
#ifdef _WIN32
inline constexpr bool kOnWindows = true;
#else
inline constexpr bool kOnWindows = false;
#endif

// A fresh directory, private to the user, under $TMPDIR (or /tmp, or the user's temporary
// folder on Windows), removed with everything in it at destruction.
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
// Sets the environment variable `name` of this process to `value`, or removes it for null.
inline void SetTestEnvironment(const char* name, const char* value) {
#ifdef _WIN32
  // An empty value removes the variable.
  _putenv_s(name, value != nullptr ? value : "");
#else
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
#endif
}
// The permission bits of a file, or -1 when it does not exist.
int PermissionBits(const std::string& path);
