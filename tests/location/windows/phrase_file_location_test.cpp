// Where the phrase file lives on Windows: beside a portable copy, in the user's roaming
// application data for an installed one.
#include "location/phrase_file_location.h"

#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string RoamingAppData() {
  wchar_t* path = nullptr;
  EXPECT_TRUE(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path)));
  const std::string result = fs::path(path).string();
  CoTaskMemFree(path);
  return result;
}

class WindowsPhraseFileLocationTest : public testing::Test {
 protected:
  void SetUp() override {
    m_root = fs::temp_directory_path() /
             ("phrase-file-location-" + std::to_string(std::random_device()()));
    fs::create_directories(m_root / "bin");
    m_userCopy = RoamingAppData() + "\\Tarnel Demo App\\userdef.txt";
    fs::remove(m_userCopy);
  }
  void TearDown() override {
    fs::remove_all(m_root);
    fs::remove(m_userCopy);
  }

  std::string Bin() const { return (m_root / "bin").string(); }

  fs::path m_root;
  std::string m_userCopy;
};

TEST_F(WindowsPhraseFileLocationTest, APortableCopyKeepsTheFileBesideIt) {
  const PhraseFileLocation location = LocatePhraseFile(Bin(), {});
  EXPECT_EQ(location.loadPath, Bin() + "\\userdef.txt");
  EXPECT_EQ(location.savePath, location.loadPath);
}

// Anywhere below Program Files, in any case of letters, the copy is an installed one; it reads
// the file shipped beside it until the user has a copy of their own.
TEST_F(WindowsPhraseFileLocationTest, AnInstalledCopyUsesTheUsersOwnFile) {
  std::string upper = m_root.string();
  CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
  for (const std::string& installed : {m_root.string(), upper, Bin() + "\\"}) {
    const PhraseFileLocation location = LocatePhraseFile(Bin(), {installed});
    EXPECT_EQ(location.loadPath, Bin() + "\\userdef.txt") << installed;
    EXPECT_EQ(location.savePath, m_userCopy) << installed;
  }
  ASSERT_TRUE(PrepareSaveDirectory(m_userCopy));
  std::ofstream(m_userCopy) << "abc = 1\r\n";
  const PhraseFileLocation location = LocatePhraseFile(Bin(), {m_root.string()});
  EXPECT_EQ(location.loadPath, m_userCopy);
  EXPECT_EQ(location.savePath, m_userCopy);
  // A directory whose name only begins like the installed one is not below it.
  EXPECT_EQ(LocatePhraseFile(Bin(), {Bin().substr(0, Bin().size() - 1)}).savePath,
            Bin() + "\\userdef.txt");
}

TEST_F(WindowsPhraseFileLocationTest, TheProgramFilesFoldersCountAsInstalled) {
  const std::vector<std::string> installed = InstalledBinaryDirectories();
  ASSERT_FALSE(installed.empty());
  EXPECT_EQ(LocatePhraseFile(installed.front() + "\\Tarnel Demo App", installed).savePath,
            m_userCopy);
}

TEST_F(WindowsPhraseFileLocationTest, TheExecutableIsFoundWhereItRuns) {
  wchar_t path[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
  EXPECT_EQ(fs::path(RunningExecutableDirectory()), fs::path(path).parent_path());
}

TEST_F(WindowsPhraseFileLocationTest, PrepareSaveDirectoryMakesEveryMissingLevel) {
  const std::string savePath = (m_root / "a" / "b" / "userdef.txt").string();
  EXPECT_TRUE(PrepareSaveDirectory(savePath));
  EXPECT_TRUE(fs::is_directory(m_root / "a" / "b"));
  EXPECT_TRUE(PrepareSaveDirectory(savePath)) << "when it exists already";
  std::ofstream((m_root / "file").string()) << "x";
  EXPECT_FALSE(PrepareSaveDirectory((m_root / "file" / "userdef.txt").string()));
}

}  // namespace
