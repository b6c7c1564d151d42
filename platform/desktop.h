#pragma once

namespace platform {

// Opens `address` (NUL-terminated UTF-8: a web address, or a file's path) with the desktop's
// default program for it. The address goes to that program as data, never through a shell.
// Returns whether the desktop took it.
bool OpenUrl(const char* address);

}  // namespace platform
