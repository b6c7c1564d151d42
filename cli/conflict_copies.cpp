/*
 * Finds the conflict copies beside a phrase file by listing its directory and comparing names; the
 * contents are not read.
 */
#include "cli/conflict_copies.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace cli {

bool IsConflictCopyName(const std::string& name, const std::string& fileName) {
  const std::filesystem::path file(fileName);
  const std::string stem = file.stem().string();
  const std::string extension = file.extension().string();
  // The name must be longer than stem and extension together, which rules out the file itself and
  // keeps the two from overlapping in the substr below. For "userdef.txt",
  // "userdef.sync-conflict-1.txt" leaves the middle ".sync-conflict-1".
  if (name.size() <= stem.size() + extension.size() || !name.starts_with(stem) ||
      !name.ends_with(extension)) {
    return false;
  }
  // What the synchroniser put between the name and its extension.
  const std::string middle = name.substr(stem.size(), name.size() - stem.size() - extension.size());
  return middle.starts_with(".sync-conflict-") || middle.starts_with("_conflict-") ||
         (middle.starts_with(" (") && middle.ends_with(")") &&
          middle.find("conflicted copy") != std::string::npos);
}

std::vector<std::string> ConflictCopiesOf(const std::string& path) {
  const std::filesystem::path file(path);
  const std::filesystem::path directory =
      file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  const std::string fileName = file.filename().string();
  std::vector<std::string> copies;
  std::error_code error;
  // With `error` passed, a directory that cannot be opened gives no entries instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    const std::string name = entry.path().filename().string();
    if (IsConflictCopyName(name, fileName) && entry.is_regular_file(error)) {
      // A path given without a directory gets bare names back, not "./" paths.
      copies.push_back(file.has_parent_path() ? entry.path().string() : name);
    }
  }
  // Directory listings come in no set order.
  std::sort(copies.begin(), copies.end());
  return copies;
}

}  // namespace cli
