// The identity that tells whether another program changed the phrase file: the volume, the
// file's index on it, its size and its last write time.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "phrases/phrase_table.h"
#include "phrases/windows/wide_text.h"
#include "test_files.h"

namespace {

class WindowsFileIdentityTest : public testing::Test {
 protected:
  std::string FilePath() const { return m_directory.File("userdef.txt"); }

  TemporaryDirectory m_directory;
};

TEST_F(WindowsFileIdentityTest, NamesTheFileOnItsVolume) {
  WriteFileBytes(FilePath(), "abc = 1\r\n");
  const FileIdentity identity = FileIdentity::OfPath(FilePath().c_str());
  EXPECT_TRUE(identity.exists);
  EXPECT_EQ(identity.size, 9);
  EXPECT_EQ(FileIdentity::OfPath(FilePath().c_str()), identity) << "nothing changed";
  WriteFileBytes(m_directory.File("other.txt"), "abc = 1\r\n");
  EXPECT_NE(FileIdentity::OfPath(m_directory.File("other.txt").c_str()).inode, identity.inode);
  EXPECT_FALSE(FileIdentity::OfPath(m_directory.File("none.txt").c_str()).exists);
}

TEST_F(WindowsFileIdentityTest, SeesEveryChangeOfAnotherProgram) {
  const struct {
    const char* name;
    void (*change)(const std::string& path, const std::string& directory);
  } cases[] = {
      {"Rewritten", [](const std::string& path,
                       const std::string&) { WriteFileBytes(path, "abc = 2\r\nabd = 3\r\n"); }},
      {"WrittenAtTheSameSize",
       [](const std::string& path, const std::string&) {
         // Later than the last write by more than the file system's clock step.
         Sleep(50);
         WriteFileBytes(path, "abc = 9\r\n");
       }},
      {"ReplacedByAnother",
       [](const std::string& path, const std::string& directory) {
         const std::string other = directory + "/other.txt";
         WriteFileBytes(other, "abc = 1\r\n");
         MoveFileExW(WidePath(other.c_str()).c_str(), WidePath(path.c_str()).c_str(),
                     MOVEFILE_REPLACE_EXISTING);
       }},
      {"Removed", [](const std::string& path,
                     const std::string&) { DeleteFileW(WidePath(path.c_str()).c_str()); }},
  };
  for (const auto& c : cases) {
    WriteFileBytes(FilePath(), "abc = 1\r\n");
    CPhraseTable table;
    ASSERT_EQ(table.Load(FilePath().c_str()), 1);
    EXPECT_EQ(table.HasFileChanged(FilePath().c_str()), 0) << c.name;
    c.change(FilePath(), m_directory.path());
    EXPECT_EQ(table.HasFileChanged(FilePath().c_str()), 1) << c.name;
    // A Save makes the file it wrote the one remembered.
    EXPECT_EQ(table.Save(FilePath().c_str()), 1) << c.name;
    EXPECT_EQ(table.HasFileChanged(FilePath().c_str()), 0) << c.name;
  }
}

}  // namespace
