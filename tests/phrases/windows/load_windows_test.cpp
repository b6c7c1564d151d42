// Load on Windows: what is no disk file is refused at once, and the file is read while other
// programs keep it open.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "phrases/native_file.h"
#include "phrases/phrase_table.h"
#include "phrases/windows/wide_text.h"
#include "test_files.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class WindowsLoadTest : public testing::Test {
 protected:
  std::string FilePath() const { return m_directory.File("userdef.txt"); }

  OpenOutcome OutcomeOfOpening(const std::string& path) const {
    OpenOutcome outcome;
    FileIdentity identity;
    const NativeFile file = OpenFileForReading(path.c_str(), &outcome, &identity);
    if (file != kNoNativeFile) CloseNativeFile(file);
    return outcome;
  }

  TemporaryDirectory m_directory;
};

// A device name opens the device in whatever directory it stands, with any extension: CON
// would wait for the keyboard.
TEST_F(WindowsLoadTest, ReservedDeviceNamesAreRefusedAtOnce) {
  for (const char* name : {"CON", "con", "NUL", "nul.txt", "PRN", "AUX", "COM1", "com9.log", "LPT1",
                           "LPT9", "CON ", "Nul.tar.gz"}) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(OutcomeOfOpening(m_directory.File(name)), OpenOutcome::kNotRegularFile) << name;
    CPhraseTable table;
    EXPECT_EQ(table.Load(m_directory.File(name).c_str()), 0) << name;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << name;
  }
  // Names that only look like them are ordinary names.
  for (const char* name : {"COM10", "CONSOLE", "LPT0", "NULL.txt", "xCON"}) {
    EXPECT_EQ(OutcomeOfOpening(m_directory.File(name)), OpenOutcome::kMissing) << name;
  }
}

TEST_F(WindowsLoadTest, WhatIsNoDiskFileIsRefused) {
  EXPECT_EQ(OutcomeOfOpening(m_directory.path()), OpenOutcome::kNotRegularFile) << "a directory";
  EXPECT_EQ(OutcomeOfOpening("\\\\.\\NUL"), OpenOutcome::kNotRegularFile) << "the null device";
  // A pipe with a server that never writes: reading it would wait for ever.
  const wchar_t* pipeName = L"\\\\.\\pipe\\tarnel-load-test";
  const HANDLE server =
      CreateNamedPipeW(pipeName, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  EXPECT_EQ(OutcomeOfOpening(Utf8FromWide(pipeName)), OpenOutcome::kNotRegularFile) << "a pipe";
  CloseHandle(server);
}

// Another program holding the file open for writing, as an editor might, does not keep Load
// out; nor does Load keep that program from renaming or removing the file meanwhile.
TEST_F(WindowsLoadTest, ReadsAFileThatAnotherHandleHoldsOpen) {
  WriteFileBytes(FilePath(), "abc = 1\r\nabd = 2\r\n");
  const HANDLE writer = CreateFileW(WidePath(FilePath().c_str()).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  CPhraseTable table;
  EXPECT_EQ(table.Load(FilePath().c_str()), 2);
  CloseHandle(writer);

  OpenOutcome outcome;
  FileIdentity identity;
  const NativeFile file = OpenFileForReading(FilePath().c_str(), &outcome, &identity);
  ASSERT_EQ(outcome, OpenOutcome::kOpened);
  EXPECT_TRUE(MoveFileW(WidePath(FilePath().c_str()).c_str(),
                        WidePath(m_directory.File("moved.txt").c_str()).c_str()))
      << "the file open for reading can be renamed";
  char bytes[64];
  EXPECT_EQ(ReadNativeFile(file, bytes, sizeof(bytes)), 18);
  CloseNativeFile(file);
}

// A file that another program keeps to itself (opened without sharing) exists all the same:
// Load says why it could not read it, rather than taking it for no file, and a Save over it
// leaves it as it was.
TEST_F(WindowsLoadTest, AFileThatCannotBeOpenedIsNoMissingFile) {
  WriteFileBytes(FilePath(), "abc = 1\r\n");
  const HANDLE holder = CreateFileW(WidePath(FilePath().c_str()).c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  CPhraseTable table;
  EXPECT_EQ(table.Load(FilePath().c_str()), 0);
  EXPECT_EQ(table.m_openFailure.error, ERROR_SHARING_VIOLATION);
  ASSERT_EQ(table.Add("new", "2"), 0);
  EXPECT_EQ(table.Save(FilePath().c_str()), 0);
  CloseHandle(holder);
  EXPECT_EQ(ReadFileBytes(FilePath()), "abc = 1\r\n");
  EXPECT_EQ(ListDirectory(m_directory.path()), std::vector<std::string>{"userdef.txt"});

  CPhraseTable missing;
  EXPECT_EQ(missing.Load(m_directory.File("none.txt").c_str()), 0);
  EXPECT_EQ(missing.m_openFailure, FileFailure{}) << "no file is no failure";
}

TEST_F(WindowsLoadTest, MissingFilesAndPathsOfUnicodeNames) {
  EXPECT_EQ(OutcomeOfOpening(m_directory.File("none.txt")), OpenOutcome::kMissing);
  EXPECT_EQ(OutcomeOfOpening(m_directory.File("none/userdef.txt")), OpenOutcome::kMissing);
  // UTF-8 inside the program, UTF-16 at the system.
  const std::string name = m_directory.File("\xE8\xA9\x9E\xE5\xBA\xAB.txt");
  WriteFileBytes(name, "ci = \xE8\xA9\x9E\r\n");
  CPhraseTable table;
  EXPECT_EQ(table.Load(name.c_str()), 1);
}

// Paths past the API's usual length limit of 260 characters reach the file as well.
TEST_F(WindowsLoadTest, LongPaths) {
  std::vector<std::string> directories{m_directory.path()};
  while (directories.back().size() < 300) {
    directories.push_back(directories.back() + "/a-long-directory-name-to-pass-the-limit");
    ASSERT_TRUE(CreateDirectoryW(WidePath(directories.back().c_str()).c_str(), nullptr));
  }
  const std::string path = directories.back() + "/userdef.txt";
  CPhraseTable saved;
  ASSERT_EQ(saved.Add("abc", "1"), 0);
  EXPECT_EQ(saved.Save(path.c_str()), 1);
  CPhraseTable table;
  EXPECT_EQ(table.Load(path.c_str()), 1);
  EXPECT_EQ(table.HasFileChanged(path.c_str()), 0);
  // The test directory's removal knows no long paths.
  DeleteFileW(WidePath(path.c_str()).c_str());
  for (size_t level = directories.size() - 1; level > 0; --level) {
    RemoveDirectoryW(WidePath(directories[level].c_str()).c_str());
  }
}

}  // namespace
