// Where export writes on Windows: never over the phrase file, whatever name it is given, and
// into a device or a pipe as into a stream.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "phrases/windows/wide_text.h"
#include "tests/cli/tool_run.h"

namespace {

using WindowsExportTargetTest = ToolTest;

const std::string kPhrases = "abc = alpha\r\nty = thank you\r\n";
const std::string kCsv = "comp,phrase\r\nabc,alpha\r\nty,thank you\r\n";
// A name longer than 8.3, so that the file has a short name of another spelling.
const std::string kPhraseFile = "user phrases.txt";

std::wstring FullPathOf(const std::string& path) {
  wchar_t full[MAX_PATH];
  const DWORD length = GetFullPathNameW(WidePath(path.c_str()).c_str(), MAX_PATH, full, nullptr);
  return std::wstring(full, length);
}

TEST_F(WindowsExportTargetTest, RefusesThePhraseFileUnderAnyName) {
  WriteFile(kPhraseFile, kPhrases);
  ASSERT_TRUE(CreateHardLinkW(L"hard.txt", WideFromUtf8(kPhraseFile).c_str(), nullptr));
  const std::wstring full = FullPathOf(kPhraseFile);
  wchar_t shortPath[MAX_PATH];
  const DWORD shortLength = GetShortPathNameW(full.c_str(), shortPath, MAX_PATH);
  std::vector<std::string> names{"USER PHRASES.TXT", "hard.txt", Utf8FromWide(L"\\\\?\\" + full),
                                 Utf8FromWide(full), "./user phrases.txt"};
  const std::string shortName = Utf8FromWide(std::wstring(shortPath, shortLength));
  const bool hasShortName = shortLength > 0 && shortName != Utf8FromWide(full);
  if (hasShortName) names.push_back(shortName);
  for (const std::string& out : names) {
    SCOPED_TRACE(out);
    const ToolResult result = RunTool({"export", "--file", kPhraseFile, "--to", "json", out});
    EXPECT_EQ(result.err, "tarnel-phrases: " + out +
                              ": is the phrase file; export writes its entries elsewhere\n");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(ReadFile(kPhraseFile), kPhrases);
  }
  EXPECT_EQ(ListDirectory(m_directory.path()), (std::vector<std::string>{"hard.txt", kPhraseFile}));
  if (!hasShortName) {
    GTEST_SKIP() << "the short name is not tried: this volume gives files no 8.3 names";
  }
}

// The server end of a named pipe, listening before its client comes, whose buffer takes all
// that the client writes; Take reads it once the client has closed its end.
class PipeServer {
 public:
  explicit PipeServer(const std::wstring& name)
      : m_pipe(CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED,
                                PIPE_TYPE_BYTE | PIPE_WAIT, 1, 64 * 1024, 64 * 1024, 0, nullptr)) {
    m_operation.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (m_pipe != INVALID_HANDLE_VALUE && !ConnectNamedPipe(m_pipe, &m_operation)) {
      m_listening = GetLastError() == ERROR_IO_PENDING;
    }
  }
  ~PipeServer() {
    if (m_pipe != INVALID_HANDLE_VALUE) CloseHandle(m_pipe);
    CloseHandle(m_operation.hEvent);
  }
  PipeServer(const PipeServer&) = delete;
  PipeServer& operator=(const PipeServer&) = delete;

  bool IsListening() const { return m_listening; }

  // What the client wrote; empty when none came within seconds.
  std::string Take() {
    DWORD got = 0;
    if (WaitForSingleObject(m_operation.hEvent, 10'000) != WAIT_OBJECT_0 ||
        !GetOverlappedResult(m_pipe, &m_operation, &got, FALSE)) {
      return "";
    }
    std::string bytes;
    char chunk[4096];
    for (;;) {
      ResetEvent(m_operation.hEvent);
      if (!ReadFile(m_pipe, chunk, sizeof(chunk), nullptr, &m_operation) &&
          GetLastError() != ERROR_IO_PENDING) {
        break;  // ERROR_BROKEN_PIPE once the client has closed its end and all is read
      }
      if (!GetOverlappedResult(m_pipe, &m_operation, &got, TRUE) || got == 0) break;
      bytes.append(chunk, got);
    }
    return bytes;
  }

 private:
  HANDLE m_pipe;
  OVERLAPPED m_operation = {};
  bool m_listening = false;
};

// NUL takes the entries and no file of that name is made; a named pipe gets them as they are;
// "-" is the standard output.
TEST_F(WindowsExportTargetTest, WritesIntoDevicesAndPipes) {
  WriteFile(kPhraseFile, kPhrases);
  for (const char* out : {"NUL", "nul.csv", "\\\\.\\NUL"}) {
    SCOPED_TRACE(out);
    const ToolResult result = RunTool({"export", "--file", kPhraseFile, "--to", "csv", out});
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, std::string(out) + ": 2 entries written, 0 left out\n");
    EXPECT_EQ(result.status, 0);
  }
  EXPECT_EQ(ListDirectory(m_directory.path()), std::vector<std::string>{kPhraseFile});

  const std::string pipe = "\\\\.\\pipe\\tarnel-export-" + std::to_string(GetCurrentProcessId());
  PipeServer server(WideFromUtf8(pipe));
  ASSERT_TRUE(server.IsListening()) << GetLastError();
  ToolResult result = RunTool({"export", "--file", kPhraseFile, "--to", "csv", pipe});
  EXPECT_EQ(server.Take(), kCsv);
  EXPECT_EQ(result.out, pipe + ": 2 entries written, 0 left out\n");
  EXPECT_EQ(result.status, 0);

  result = RunTool({"export", "--file", kPhraseFile, "--to", "csv", "-"});
  EXPECT_EQ(result.out, kCsv);
  EXPECT_EQ(result.status, 0);
}

// A device that is not there is no file to make either.
TEST_F(WindowsExportTargetTest, AMissingPipeIsNotMade) {
  WriteFile(kPhraseFile, kPhrases);
  const ToolResult result =
      RunTool({"export", "--file", kPhraseFile, "--to", "csv", "\\\\.\\pipe\\tarnel-none"});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("tarnel-phrases: \\\\.\\pipe\\tarnel-none: cannot be written ("),
            std::string::npos)
      << result.err;
  EXPECT_EQ(ListDirectory(m_directory.path()), std::vector<std::string>{kPhraseFile});
}

}  // namespace
