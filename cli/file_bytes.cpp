#include "cli/file_bytes.h"

#include "phrases/native_file.h"

namespace cli {

namespace {

// The regular file at `path`, open, or kNoNativeFile with `error` set and `*missing` telling
// whether nothing of that name exists.
NativeFile OpenRegularFile(const std::string& path, std::string* error, bool* missing) {
  OpenOutcome outcome;
  FileIdentity identity;
  const NativeFile file = OpenFileForReading(path.c_str(), &outcome, &identity);
  *missing = outcome == OpenOutcome::kMissing;
  if (outcome == OpenOutcome::kNotRegularFile) {
    *error = "is not a regular file";
  } else if (outcome == OpenOutcome::kMissing) {
    // In the same words on every system.
    *error = "cannot open: No such file or directory";
  } else if (outcome != OpenOutcome::kOpened) {
    *error = "cannot open: " + LastSystemError();
  }
  return file;
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::string* bytes, std::string* error) {
  bool missing = false;
  const NativeFile file = OpenRegularFile(path, error, &missing);
  if (file == kNoNativeFile) return false;
  // Read straight into the string, in room for the size the file has and then for whatever
  // it grew by meanwhile.
  const int64_t size = NativeFileSize(file);
  constexpr size_t kChunk = 64 * 1024;
  bytes->resize((size > 0 ? static_cast<size_t>(size) : 0) + kChunk);
  size_t have = 0;
  for (;;) {
    if (bytes->size() - have < kChunk) bytes->resize(bytes->size() * 2);
    const int64_t got = ReadNativeFile(file, bytes->data() + have, bytes->size() - have);
    if (got == 0) break;
    if (got < 0) {
      *error = "cannot read: " + LastSystemError();
      CloseNativeFile(file);
      bytes->clear();
      return false;
    }
    have += static_cast<size_t>(got);
  }
  bytes->resize(have);
  CloseNativeFile(file);
  return true;
}

bool CanReadFile(const std::string& path, bool* missing, std::string* error) {
  error->clear();
  const NativeFile file = OpenRegularFile(path, error, missing);
  if (file == kNoNativeFile) return false;
  CloseNativeFile(file);
  return true;
}

}  // namespace cli
