#pragma once

#include <QString>

// The one place where the application's byte strings (UTF-8) meet Qt's strings.
namespace platform {

// `length` bytes of `bytes`, or up to the NUL when `length` is negative.
QString TextFromBytes(const char* bytes, qsizetype length = -1);

// Copies as much of `text` as fits in size - 1 bytes into `buffer` and terminates it,
// never cutting a multi-byte character in half. Returns the number of bytes copied.
int CopyTextToBytes(const QString& text, char* buffer, int size);

}  // namespace platform
