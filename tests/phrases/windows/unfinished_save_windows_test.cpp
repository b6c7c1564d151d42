// The copies of old contents that an in-place Save left on Windows: found beside the file,
// newest first, unless a running Save holds them, and put back into the file on request.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "phrases/unfinished_save.h"
#include "phrases/windows/wide_text.h"
#include "test_files.h"

namespace {

class WindowsUnfinishedSaveTest : public testing::Test {
 protected:
  std::string Target() const { return m_directory.File("userdef.txt"); }
  std::string Copy(const char* digits) const {
    return m_directory.File(std::string("tarnel-old-contents-") + digits);
  }

  TemporaryDirectory m_directory;
};

TEST_F(WindowsUnfinishedSaveTest, CopiesAreFoundAndPutBack) {
  WriteFileBytes(Target(), "half of the new");
  const std::string older = Copy("0000000000000001");
  const std::string newer = Copy("0000000000000002");
  WriteFileBytes(older, "older = 1\r\n");
  WriteFileBytes(newer, "old = 1\r\n");
  FILETIME earlier = {};
  earlier.dwHighDateTime = 0x01C00000;
  const HANDLE file = CreateFileW(WidePath(older.c_str()).c_str(), FILE_WRITE_ATTRIBUTES, 0,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  SetFileTime(file, nullptr, nullptr, &earlier);
  CloseHandle(file);
  WriteFileBytes(m_directory.File("tarnel-old-contents-notacopy"), "x");

  const std::vector<UnfinishedSaveCopy> copies = FindUnfinishedSaveCopies(Target().c_str());
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(ListDirectory(m_directory.path()).size(), 4u);
  EXPECT_NE(copies[0].path.find("0000000000000002"), std::string::npos) << "newest first";
  EXPECT_EQ(copies[0].size, 9);

  EXPECT_EQ(RestoreUnfinishedSaveCopy(Target().c_str(), copies[0].path), FileFailure{});
  EXPECT_EQ(ReadFileBytes(Target()), "old = 1\r\n");
  EXPECT_EQ(ReadFileBytes(newer), "<missing>") << "the copy goes once its contents are back";
  EXPECT_EQ(RestoreUnfinishedSaveCopy(Target().c_str(), copies[0].path).problem,
            FileProblem::kChangedByAnotherProgram)
      << "a copy that is gone";
}

// A running Save holds its copy open without sharing: that copy is no leftover.
TEST_F(WindowsUnfinishedSaveTest, ACopyHeldOpenIsNone) {
  WriteFileBytes(Target(), "abc = 1\r\n");
  const std::string copy = Copy("00000000000000aa");
  WriteFileBytes(copy, "old = 1\r\n");
  const HANDLE holder = CreateFileW(WidePath(copy.c_str()).c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(FindUnfinishedSaveCopies(Target().c_str()).empty());
  EXPECT_EQ(RestoreUnfinishedSaveCopy(Target().c_str(), copy).problem,
            FileProblem::kChangedByAnotherProgram);
  CloseHandle(holder);
  EXPECT_EQ(FindUnfinishedSaveCopies(Target().c_str()).size(), 1u);
  EXPECT_TRUE(FindUnfinishedSaveCopies(m_directory.File("none.txt").c_str()).empty());
}

}  // namespace
