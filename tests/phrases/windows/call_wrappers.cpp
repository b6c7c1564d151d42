// The library calls the system through the import table's pointers (__imp_Name), and the
// test executable is linked with --wrap for those pointers: each of them here points to a
// function that fails when a fault is armed and otherwise calls through the real pointer.
#include "call_faults.h"

extern "C" {
// With --wrap, the linker binds `__real_` names to the original symbols, here the import table's
// own pointers, so a call through them reaches the system without coming back to the wrappers.
extern decltype(&CreateFileW) __real___imp_CreateFileW;
extern decltype(&ReadFile) __real___imp_ReadFile;
extern decltype(&WriteFile) __real___imp_WriteFile;
extern decltype(&FlushFileBuffers) __real___imp_FlushFileBuffers;
extern decltype(&SetEndOfFile) __real___imp_SetEndOfFile;
extern decltype(&SetFileInformationByHandle) __real___imp_SetFileInformationByHandle;
extern decltype(&ReplaceFileW) __real___imp_ReplaceFileW;
extern decltype(&MoveFileExW) __real___imp_MoveFileExW;
}

namespace {

HANDLE WINAPI FaultyCreateFileW(LPCWSTR path, DWORD access, DWORD sharing,
                                LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                                HANDLE templateFile) {
  // The disposition is tested first, so an open with any other disposition never consults the
  // kCreateNew fault. Failure is INVALID_HANDLE_VALUE, as CreateFileW reports it, not null.
  if (disposition == CREATE_NEW && ArmedFailure(FaultyCall::kCreateNew)) {
    return INVALID_HANDLE_VALUE;
  }
  return __real___imp_CreateFileW(path, access, sharing, security, disposition, flags,
                                  templateFile);
}

BOOL WINAPI FaultyReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD got, LPOVERLAPPED at) {
  // An armed failure cuts the && short: the real call is not made, so the buffer, `got` and the
  // file position stay as they were.
  return !ArmedFailure(FaultyCall::kReadFile) && __real___imp_ReadFile(file, buffer, size, got, at);
}

BOOL WINAPI FaultyWriteFile(HANDLE file, LPCVOID bytes, DWORD size, LPDWORD written,
                            LPOVERLAPPED at) {
  // The fault is asked before any byte goes out. One armed for the sixth write, as in
  // killed_save_child.cpp, leaves the first five done and nothing of the sixth.
  return !ArmedFailure(FaultyCall::kWriteFile) &&
         __real___imp_WriteFile(file, bytes, size, written, at);
}

BOOL WINAPI FaultyFlushFileBuffers(HANDLE file) {
  return !ArmedFailure(FaultyCall::kFlushFileBuffers) && __real___imp_FlushFileBuffers(file);
}

BOOL WINAPI FaultySetEndOfFile(HANDLE file) {
  return !ArmedFailure(FaultyCall::kSetEndOfFile) && __real___imp_SetEndOfFile(file);
}

BOOL WINAPI FaultySetFileInformationByHandle(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind,
                                             LPVOID information, DWORD size) {
  // `kind` plays no part in the choice, so setting attributes and renaming by handle come under
  // the same fault.
  return !ArmedFailure(FaultyCall::kSetFileInformationByHandle) &&
         __real___imp_SetFileInformationByHandle(file, kind, information, size);
}

BOOL WINAPI FaultyReplaceFileW(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags,
                               LPVOID exclude, LPVOID reserved) {
  // An armed failure leaves both files untouched, under their own names.
  return !ArmedFailure(FaultyCall::kReplaceFileW) &&
         __real___imp_ReplaceFileW(replaced, replacement, backup, flags, exclude, reserved);
}

BOOL WINAPI FaultyMoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
  return !ArmedFailure(FaultyCall::kMoveFileExW) && __real___imp_MoveFileExW(from, to, flags);
}

}  // namespace

extern "C" {
// These must be variables, not functions: the library loads an address from the import pointer and
// calls that. C linkage gives the exact names the linker looks for, and const would make them
// internal to this file, out of its reach.
decltype(&CreateFileW) __wrap___imp_CreateFileW = FaultyCreateFileW;
decltype(&ReadFile) __wrap___imp_ReadFile = FaultyReadFile;
decltype(&WriteFile) __wrap___imp_WriteFile = FaultyWriteFile;
decltype(&FlushFileBuffers) __wrap___imp_FlushFileBuffers = FaultyFlushFileBuffers;
decltype(&SetEndOfFile) __wrap___imp_SetEndOfFile = FaultySetEndOfFile;
decltype(&SetFileInformationByHandle) __wrap___imp_SetFileInformationByHandle =
    FaultySetFileInformationByHandle;
decltype(&ReplaceFileW) __wrap___imp_ReplaceFileW = FaultyReplaceFileW;
decltype(&MoveFileExW) __wrap___imp_MoveFileExW = FaultyMoveFileExW;
}
