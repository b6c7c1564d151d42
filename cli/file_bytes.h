#pragma once

#include <string>

namespace cli {

// The whole contents of the regular file at `path`. False when it cannot be opened or read,
// or is no regular file (a device or FIFO is never waited on); `error` then says why in words.
bool ReadFileBytes(const std::string& path, std::string* bytes, std::string* error);

// Whether the file at `path` can be read: true with an empty `error` when it can, false and
// `error` when it cannot, and `missing` set when there is no file at all.
bool CanReadFile(const std::string& path, bool* missing, std::string* error);

}  // namespace cli
