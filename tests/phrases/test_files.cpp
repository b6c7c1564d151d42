/*
 * Gives tests a private directory that cleans up after itself, and small helpers to write, read
 * and list files and to look at their permission bits. Failures to set up throw, while reading a
 * missing file or its bits gives a marker value that a test can compare.
 */
#include "test_files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

TemporaryDirectory::TemporaryDirectory() {
  // The system's place for temporary files: $TMPDIR or /tmp, or the user's temporary folder.
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path path = base / ("tarnel-phrases-" + std::to_string(random()));
    std::error_code error;
    // False when the name is already taken, so a directory that someone else made is not adopted;
    // the loop then draws another number.
    if (std::filesystem::create_directory(path, error)) {
      std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::replace, error);
      m_path = path.string();
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary directory");
}

// Uses the error-code forms throughout, since an exception leaving a destructor would end the
// program.
TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  // Tests lock files and directories against writing; unlock them so that all can go.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(m_path, ignored)) {
    // is_directory follows links, so without the second check a link to a directory elsewhere
    // would have its target's permissions changed.
    if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
  }
  // The iteration yields only what lies below the directory, not the directory itself.
  std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(m_path, ignored);
}

namespace {

// The UTF-8 `path` as the file streams take it on every system.
std::filesystem::path Utf8Path(const std::string& path) {
  // A path built from char8_t is taken as UTF-8, where plain char would mean the system's code
  // page on Windows.
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

}  // namespace

std::string ReadFileBytes(const std::string& path) {
  std::ifstream file(Utf8Path(path), std::ios::binary);
  if (!file) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(Utf8Path(path), std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing here makes a failed write show; the stream's destructor would drop the error
  // silently.
  if (!file.flush()) throw std::runtime_error("cannot write " + path);
}

std::vector<std::string> ListDirectory(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no set order.
  std::sort(names.begin(), names.end());
  return names;
}

int PermissionBits(const std::string& path) {
  std::error_code error;
  // Follows a symbolic link, so the bits are those of its target.
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status)) return -1;
  return static_cast<int>(status.permissions() & std::filesystem::perms::mask);
}
