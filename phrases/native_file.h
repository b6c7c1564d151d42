#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "phrases/file_identity.h"
#include "phrases/file_problem.h"

// The few services of the operating system that Load, Save's writer and tarnel-phrases use
// on an open file. phrases/posix/native_file.cpp and phrases/windows/native_file.cpp
// implement them; the build takes the one for its system.

// An open file: a descriptor on POSIX, a handle on Windows. Both fit in this integer, and
// both systems use -1 for "no file".
using NativeFile = intptr_t;
constexpr NativeFile kNoNativeFile = -1;

enum class OpenOutcome {
  kOpened,
  kMissing,         // nothing of that name
  kNotRegularFile,  // a directory, a device, a FIFO, a socket or a reserved device name
  kRefused,         // any other failure; LastSystemError() says which
};

// The system's error numbers (errno on POSIX, GetLastError on Windows) for a full disk and
// for memory that ran out.
extern const int kDiskFullError;
extern const int kNoMemoryError;

// Opens the regular file at `path` for reading, sharing it with other readers and writers,
// and gives its identity. Anything but a regular file is refused at once, without waiting for
// a writer or reading a byte. kNoNativeFile unless the outcome is kOpened. `path` is UTF-8
// and must not be null. With `failure`, also says why a regular file there could not be opened
// (kNone for any other outcome).
NativeFile OpenFileForReading(const char* path, OpenOutcome* outcome, FileIdentity* identity,
                              FileFailure* failure = nullptr);

// kLinkNotFollowed when `path` leads through a symbolic link that Save does not follow (one
// that another user planted in a directory shared by all); kNone otherwise.
FileFailure LinkNotToFollow(const char* path);

// Reads up to `size` bytes at the file's position: the number read, 0 at its end, -1 on a
// read error. An interrupted read is tried again.
int64_t ReadNativeFile(NativeFile file, void* buffer, size_t size);

// Reads up to `size` bytes at `offset`: the number read, 0 at the end, -1 on a read error.
int64_t ReadNativeFileAt(NativeFile file, void* buffer, size_t size, int64_t offset);

// Writes up to `length` bytes at `offset`: the number written (0 when the disk is full), -1 on
// an error. Where the file's position is afterwards differs between the systems; reads that
// follow must not rely on it.
int64_t WriteNativeFileAt(NativeFile file, const void* bytes, size_t length, int64_t offset);

// The size of the file in bytes; -1 when it cannot be told.
int64_t NativeFileSize(NativeFile file);

void CloseNativeFile(NativeFile file);

// The system's error number for the last failed call of this thread.
int LastSystemErrorNumber();
void SetLastSystemErrorNumber(int error);
// The system's words for the last failed call of this thread.
std::string LastSystemError();
// The system's words for one of its error numbers.
std::string SystemErrorText(int error);
