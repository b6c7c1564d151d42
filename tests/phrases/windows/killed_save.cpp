/*
 * Runs the save in a process of its own, so that its abrupt end spares the tests, and turns its
 * exit status into a word.
 */
#include "killed_save.h"

#include <windows.h>

#include "build_path.h"
#include "phrases/windows/wide_text.h"

namespace {

const std::wstring kChildPath = BuildPath(TARNEL_KILLED_SAVE_CHILD);

}  // namespace

std::string KillSaveWhileWritingInPlace(const std::string& target) {
  // The quotes keep a path with spaces one argument; the child refuses any other count. The string
  // is not const because CreateProcessW may write into it.
  std::wstring commandLine = L"\"" + kChildPath + L"\" \"" + WidePath(target.c_str()) + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return "cannot start the saving process: error " + std::to_string(GetLastError());
  }
  CloseHandle(process.hThread);
  constexpr DWORD kLimitMilliseconds = 60'000;
  DWORD status = 0;
  const bool ended = WaitForSingleObject(process.hProcess, kLimitMilliseconds) == WAIT_OBJECT_0 &&
                     GetExitCodeProcess(process.hProcess, &status);
  // A child still running after the minute is ended here, so that it does not outlive the wait.
  if (!ended) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hProcess);
  if (!ended) return "the saving process did not end";
  return status == kKilledSaveStatus ? "killed" : status == 0 ? "saved" : "not saved";
}
