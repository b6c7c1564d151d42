/*
 * Starts the built program as a child process on Windows and collects its exit status.
 * StartToolProcess opens the error file and NUL as inheritable handles and passes them to
 * StartToolWithHandles, which returns the process handle as a ToolProcess. ExitStatusOf closes
 * that handle, so a started process can be waited for only once.
 */
#include "tests/cli/tool_process.h"

#include "phrases/windows/wide_text.h"
#include "tests/cli/windows/started_tool.h"
#include "windows/build_path.h"

namespace {

const std::wstring kToolPath = BuildPath(TARNEL_PHRASES_EXE);
// Shared all ways: under Wine, a run that has ended may hold its handles a moment longer.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

ToolProcess StartToolWithHandles(const std::string& directory,
                                 const std::vector<std::string>& arguments, HANDLE out,
                                 HANDLE err) {
  // Quotes keep a path or argument with spaces whole: add and "thank you" arrive as two arguments,
  // not three.
  std::wstring commandLine = L"\"" + kToolPath + L"\"";
  // The tests' arguments hold no quotes or backslashes before a quote.
  for (const std::string& argument : arguments)
    commandLine += L" \"" + WideFromUtf8(argument) + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = INVALID_HANDLE_VALUE;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process = {};
  const std::wstring wideDirectory = WidePath(directory.c_str());
  // CreateProcessW may write into its command line, hence the string's own buffer. The TRUE lets
  // the child inherit the output and error handles.
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      directory.empty() ? nullptr : wideDirectory.c_str(), &startup, &process)) {
    return -1;
  }
  CloseHandle(process.hThread);
  return reinterpret_cast<ToolProcess>(process.hProcess);
}

ToolProcess StartToolProcess(const std::vector<std::string>& arguments,
                             const std::string& errorsPath) {
  SECURITY_ATTRIBUTES inherited = {sizeof(inherited), nullptr, TRUE};
  const HANDLE errors = CreateFileW(WidePath(errorsPath.c_str()).c_str(), GENERIC_WRITE, kShareAll,
                                    &inherited, CREATE_ALWAYS, 0, nullptr);
  const HANDLE nowhere =
      CreateFileW(L"NUL", GENERIC_WRITE, kShareAll, &inherited, OPEN_EXISTING, 0, nullptr);
  const ToolProcess process = errors != INVALID_HANDLE_VALUE && nowhere != INVALID_HANDLE_VALUE
                                  ? StartToolWithHandles("", arguments, nowhere, errors)
                                  : -1;
  // The child holds inherited copies, so closing these does not cut off its output.
  if (errors != INVALID_HANDLE_VALUE) CloseHandle(errors);
  if (nowhere != INVALID_HANDLE_VALUE) CloseHandle(nowhere);
  return process;
}

int ExitStatusOf(ToolProcess process) {
  if (process == -1) return -1;
  const HANDLE handle = reinterpret_cast<HANDLE>(process);
  constexpr DWORD kLimitMilliseconds = 120'000;
  DWORD status = 0;
  // A run still going after 120 seconds is terminated and gives -1; the 1 passed to
  // TerminateProcess is never returned.
  const bool ended = WaitForSingleObject(handle, kLimitMilliseconds) == WAIT_OBJECT_0 &&
                     GetExitCodeProcess(handle, &status);
  if (!ended) TerminateProcess(handle, 1);
  CloseHandle(handle);
  return ended ? static_cast<int>(status) : -1;
}
