#include "location/phrase_file_location.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr char kUserCopyTail[] = "org.tarnel.TarnelDemo/userdef.txt";
constexpr uid_t kNobody = 65534;
constexpr int kCannotBecomeReadOnly = 77;
constexpr char kNoReadOnlyDirectory[] =
    "no way to make a directory read-only for this process on this host";

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A scratch tree: bin/ stands for the executable's directory, data/ for $XDG_DATA_HOME and
// home/ for $HOME. The environment is restored afterwards.
class PhraseFileLocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "phrase-file-location-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // Everyone may pass through and write below, so that a child that gave up its rights
    // still reaches the tree and can keep its own copy in data/ and home/.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    for (const char* name : {"bin", "data", "home"}) {
      fs::create_directory(root_ / name);
      fs::permissions(root_ / name, fs::perms::all);
    }
    SaveVariable("XDG_DATA_HOME");
    SaveVariable("HOME");
    setenv("XDG_DATA_HOME", data().c_str(), 1);
    setenv("HOME", home().c_str(), 1);
  }

  void TearDown() override {
    for (const auto& [name, value] : savedVariables_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    fs::permissions(bin(), fs::perms::all);
    fs::remove_all(root_);
  }

  void SaveVariable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    savedVariables_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }

  // Runs `probe` in a child process that cannot write bin/, as an installed copy's users
  // cannot write the directory of the executable, and returns the lines it reported. As root
  // nothing is read-only, so the child first becomes an ordinary user; none when that is
  // impossible here.
  std::optional<std::vector<std::string>> RunWhereBinIsReadOnly(
      const std::function<std::vector<std::string>()>& probe) {
    fs::permissions(bin(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec);
    int channel[2];
    if (pipe(channel) != 0) {
      ADD_FAILURE() << "no pipe to the child";
      return std::vector<std::string>{};
    }
    const pid_t child = fork();
    if (child == 0) {
      close(channel[0]);
      if (geteuid() == 0 &&
          (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
        _exit(kCannotBecomeReadOnly);
      }
      if (access(bin().c_str(), W_OK) == 0) _exit(kCannotBecomeReadOnly);
      std::string report;
      for (const std::string& line : probe()) report += line + '\n';
      const bool written =
          write(channel[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
      _exit(written ? 0 : 1);
    }
    close(channel[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) {
      report.append(buffer, got);
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotBecomeReadOnly) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      ADD_FAILURE() << "the child failed with status " << status;
      return std::vector<std::string>{};
    }
    std::vector<std::string> lines;
    std::istringstream stream(report);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
  }

  std::string bin() const { return (root_ / "bin").string(); }
  std::string data() const { return (root_ / "data").string(); }
  std::string home() const { return (root_ / "home").string(); }

 private:
  fs::path root_;
  std::vector<std::pair<std::string, std::optional<std::string>>> savedVariables_;
};

TEST_F(PhraseFileLocationTest, WritableDirectoryKeepsTheFileBesideTheExecutable) {
  // Even a user copy left by an installed run does not move a portable copy's file.
  fs::create_directories(data() + "/org.tarnel.TarnelDemo");
  WriteFile(data() + "/" + kUserCopyTail, "abc = x\r\n");

  for (const std::string& directory : {bin(), bin() + "/"}) {
    SCOPED_TRACE(directory);
    const PhraseFileLocation location = LocatePhraseFile(directory);
    EXPECT_EQ(location.loadPath, bin() + "/userdef.txt");
    EXPECT_EQ(location.savePath, bin() + "/userdef.txt");
  }
}

// Root can write the installed directory, as anyone can write bin/ here: run from there, the
// executable still keeps a file of its own instead of one among the system's programs.
TEST_F(PhraseFileLocationTest, InstalledDirectoryUsesTheUserCopyEvenWhenWritable) {
  ASSERT_EQ(access(bin().c_str(), W_OK), 0);
  const std::string userCopy = data() + "/" + kUserCopyTail;
  fs::create_directory_symlink(bin(), home() + "/link-to-bin");
  for (const std::string& installed : {bin(), bin() + "/", home() + "/link-to-bin"}) {
    SCOPED_TRACE(installed);
    const PhraseFileLocation location = LocatePhraseFile(bin(), {data(), installed});
    EXPECT_EQ(location.loadPath, bin() + "/userdef.txt") << "the shipped file, until a Save";
    EXPECT_EQ(location.savePath, userCopy);
  }
  EXPECT_EQ(LocatePhraseFile(bin(), {data()}).savePath, bin() + "/userdef.txt")
      << "a copy elsewhere keeps its file beside it";
}

TEST_F(PhraseFileLocationTest, TheBuildsInstallDirectoriesAreTheInstalledOnes) {
  for (const std::string& directory : InstalledBinaryDirectories()) {
    SCOPED_TRACE(directory);
    if (!fs::is_directory(directory)) continue;
    EXPECT_EQ(LocatePhraseFile(directory).savePath, data() + "/" + kUserCopyTail);
  }
}

TEST_F(PhraseFileLocationTest, ReadOnlyDirectoryReadsTheShippedFileUntilTheUserSaves) {
  WriteFile(bin() + "/userdef.txt", "abc = shipped\r\n");
  const std::string executableDirectory = bin();
  const auto lines = RunWhereBinIsReadOnly([&] {
    const PhraseFileLocation before = LocatePhraseFile(executableDirectory);
    const bool prepared = PrepareSaveDirectory(before.savePath);
    WriteFile(before.savePath, "abc = saved\r\n");
    const PhraseFileLocation after = LocatePhraseFile(executableDirectory);
    return std::vector<std::string>{before.loadPath, before.savePath, prepared ? "made" : "failed",
                                    after.loadPath, after.savePath};
  });
  if (!lines) GTEST_SKIP() << kNoReadOnlyDirectory;

  const std::string userCopy = data() + "/" + kUserCopyTail;
  EXPECT_EQ(*lines, (std::vector<std::string>{bin() + "/userdef.txt", userCopy, "made", userCopy,
                                              userCopy}));
  std::ifstream saved(userCopy, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "abc = saved\r\n");
  std::ifstream shipped(bin() + "/userdef.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(shipped), {}), "abc = shipped\r\n");
}

TEST_F(PhraseFileLocationTest, UserCopyFallsBackToTheHomeDirectory) {
  struct Case {
    const char* name;
    const char* dataHome;  // nullptr: unset
  };
  for (const Case& row : {Case{"unset", nullptr}, Case{"empty", ""},
                          Case{"relative, which the convention ignores", "relative/data"}}) {
    SCOPED_TRACE(row.name);
    if (row.dataHome) {
      setenv("XDG_DATA_HOME", row.dataHome, 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    const std::string executableDirectory = bin();
    const auto lines = RunWhereBinIsReadOnly(
        [&] { return std::vector<std::string>{LocatePhraseFile(executableDirectory).savePath}; });
    if (!lines) GTEST_SKIP() << kNoReadOnlyDirectory;
    EXPECT_EQ(*lines, std::vector<std::string>{home() + "/.local/share/" + kUserCopyTail});
  }
}

TEST_F(PhraseFileLocationTest, PrepareSaveDirectoryMakesEveryMissingLevelPrivate) {
  const std::string savePath = home() + "/.local/share/" + kUserCopyTail;
  ASSERT_TRUE(PrepareSaveDirectory(savePath));
  for (const fs::path& level : {fs::path(home()) / ".local", fs::path(home()) / ".local/share",
                                fs::path(savePath).parent_path()}) {
    SCOPED_TRACE(level.string());
    EXPECT_TRUE(fs::is_directory(level));
    EXPECT_EQ(fs::status(level).permissions(), fs::perms::owner_all);
  }
  // Present already: nothing to do, and the home directory keeps its permissions.
  EXPECT_TRUE(PrepareSaveDirectory(savePath));
  EXPECT_EQ(fs::status(home()).permissions(), fs::perms::all);
  // A directory already in place next to the file is enough.
  EXPECT_TRUE(PrepareSaveDirectory(bin() + "/userdef.txt"));
}

TEST_F(PhraseFileLocationTest, PrepareSaveDirectoryFailsWhereALevelIsAFile) {
  WriteFile(home() + "/.local", "not a directory");
  EXPECT_FALSE(PrepareSaveDirectory(home() + "/.local/share/" + kUserCopyTail));
}

}  // namespace
