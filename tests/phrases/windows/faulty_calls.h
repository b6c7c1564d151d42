#pragma once

#include <windows.h>

// The calls of the phrase library that a CallFault can make fail.
enum class FaultyCall {
  kCreateNew,  // CreateFileW with CREATE_NEW: a temporary file or the copy of the old contents
  kReadFile,
  kWriteFile,
  kFlushFileBuffers,
  kSetEndOfFile,
  kSetFileInformationByHandle,
  kReplaceFileW,
  kMoveFileExW,
};

inline void SetCallError(int error) {
  SetLastError(static_cast<DWORD>(error));
}
