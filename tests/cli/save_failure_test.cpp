// What a command that saves says when the phrase file cannot be read or saved, on the real
// kernel: the reason in plain words, and the file on disk as it was.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "child_process.h"
#include "tool_run.h"

namespace {

// The file as it stands before each command; a Save keeps its byte-order mark.
const std::string kFile =
    "\xEF\xBB\xBF"
    "a = 1\r\n";
const std::string kAdded = kFile + "zz = x\r\n";
const std::string kPrefix = "tarnel-phrases: userdef.txt: ";

struct PermissionCase {
  const char* name;
  int fileBits;  // -1: no file
  mode_t directoryBits;
  int status;
  std::string err;
  std::string fileAfter;  // empty: no file
};

class SaveFailureTest : public ToolTestWithCache,
                        public testing::WithParamInterface<PermissionCase> {};

// `add` as a user whom the permission bits bind (root without its override capabilities).
TEST_P(SaveFailureTest, SaysWhy) {
  const PermissionCase& row = GetParam();
  if (row.fileBits >= 0) {
    WriteFile("userdef.txt", kFile);
    ASSERT_EQ(chmod("userdef.txt", static_cast<mode_t>(row.fileBits)), 0);
  }
  const std::string probe = m_cache.File("probe");
  WriteFileBytes(probe, "");
  ASSERT_EQ(chmod(probe.c_str(), 0444), 0);
  ASSERT_EQ(chmod(".", row.directoryBits), 0);
  const std::string report = RunInChild([&]() -> std::string {
    const std::string problem = DropOverrideCapabilities(probe);
    if (!problem.empty()) return problem;
    const ToolResult result = RunTool({"add", "--file", "userdef.txt", "zz", "x"});
    return std::to_string(result.status) + " " + result.err;
  });
  ASSERT_EQ(chmod(".", 0755), 0);
  if (report.rfind(kSkipPrefix, 0) == 0) GTEST_SKIP() << report;
  EXPECT_EQ(report, std::to_string(row.status) + " " + row.err);
  if (row.fileBits >= 0) {
    ASSERT_EQ(chmod("userdef.txt", 0644), 0);
  }
  EXPECT_EQ(access("userdef.txt", F_OK) == 0 ? ReadFile("userdef.txt") : "", row.fileAfter);
  EXPECT_EQ(ListDirectory(m_directory.path()).size(), row.fileBits >= 0 ? 1u : 0u);
  const std::string copies = m_cache.File("org.tarnel.TarnelDemo");
  if (access(copies.c_str(), F_OK) == 0) {
    EXPECT_EQ(ListDirectory(copies), std::vector<std::string>{})
        << "a copy in the cache is removed once the file is saved";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kernel, SaveFailureTest,
    testing::Values(
        // A file that stands there but may not be read is no missing file to start afresh.
        PermissionCase{"UnreadableFile", 0200, 0755, 2,
                       kPrefix + "cannot open: Permission denied\n", kFile},
        PermissionCase{"ReadOnlyFile", 0444, 0755, 2,
                       kPrefix + "cannot be saved (the file is read-only); the file on disk is "
                                 "as it was\n",
                       kFile},
        PermissionCase{"ReadOnlyFileInAReadOnlyDirectory", 0444, 0555, 2,
                       kPrefix + "cannot be saved (the file is read-only); the file on disk is "
                                 "as it was\n",
                       kFile},
        PermissionCase{"NoFileInAReadOnlyDirectory", -1, 0555, 2,
                       kPrefix + "cannot be saved (the directory cannot be written); the file "
                                 "on disk is as it was\n",
                       ""},
        // Written in place, its copy in the user's cache directory meanwhile.
        PermissionCase{"WritableFileInAReadOnlyDirectory", 0644, 0555, 0, "", kAdded}),
    [](const auto& info) { return std::string(info.param.name); });

struct AnotherUsersFileCase {
  const char* name;
  mode_t fileBits;           // of a file of root's
  bool directoryOfTheSaver;  // else a directory of root's, 0755
  int status;
  std::string err;
  std::string fileAfter;
};

class AnotherUsersFileTest : public ToolTestWithCache,
                             public testing::WithParamInterface<AnotherUsersFileCase> {};

// `add` as nobody on a file of root's: what stops the Save is said as it is, and a file that
// nobody may write is told apart from one that only this user may not.
TEST_P(AnotherUsersFileTest, SaysWhy) {
  const AnotherUsersFileCase& row = GetParam();
  const passwd* nobody = getpwnam("nobody");
  if (geteuid() != 0 || nobody == nullptr) GTEST_SKIP() << "becoming another user needs root";
  ASSERT_EQ(chmod(".", 0755), 0);
  ASSERT_EQ(mkdir("place", 0755), 0);
  if (row.directoryOfTheSaver) {
    ASSERT_EQ(chown("place", nobody->pw_uid, nobody->pw_gid), 0);
  }
  WriteFile("place/userdef.txt", kFile);
  ASSERT_EQ(chmod("place/userdef.txt", row.fileBits), 0);
  ASSERT_EQ(chown(m_cache.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  const std::string report = RunInChild([&]() -> std::string {
    if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) {
      return "cannot become nobody";
    }
    const ToolResult result = RunTool({"add", "--file", "place/userdef.txt", "zz", "x"});
    return std::to_string(result.status) + " " + result.err;
  });
  EXPECT_EQ(report, std::to_string(row.status) + " " + row.err);
  EXPECT_EQ(ReadFile("place/userdef.txt"), row.fileAfter);
  EXPECT_EQ(ListDirectory(m_directory.File("place")), std::vector<std::string>{"userdef.txt"});
  const std::string copies = m_cache.File("org.tarnel.TarnelDemo");
  if (access(copies.c_str(), F_OK) == 0) {
    EXPECT_EQ(ListDirectory(copies), std::vector<std::string>{});
  }
}

const std::string kInPlace = "tarnel-phrases: place/userdef.txt: ";

INSTANTIATE_TEST_SUITE_P(
    Kernel, AnotherUsersFileTest,
    testing::Values(
        // Root may write it, nobody may not: no read-only file.
        AnotherUsersFileCase{"ReadableByAll", 0644, false, 2,
                             kInPlace + "cannot be saved (permission denied); the file on disk "
                                        "is as it was\n",
                             kFile},
        AnotherUsersFileCase{"ReadableByAllInTheSaversDirectory", 0644, true, 2,
                             kInPlace + "cannot be saved (permission denied); the file on disk "
                                        "is as it was\n",
                             kFile},
        AnotherUsersFileCase{"ReadOnly", 0444, false, 2,
                             kInPlace + "cannot be saved (the file is read-only); the file on "
                                        "disk is as it was\n",
                             kFile},
        // Written in place, its copy in the saver's cache meanwhile.
        AnotherUsersFileCase{"WritableByAll", 0666, false, 0, "", kAdded}),
    [](const auto& info) { return std::string(info.param.name); });

// Another user's link in a sticky directory open to all is neither read nor written through.
TEST_F(ToolTest, LinkPlantedInASharedDirectoryIsRefused) {
  const passwd* nobody = getpwnam("nobody");
  if (geteuid() != 0 || nobody == nullptr) GTEST_SKIP() << "giving a link away needs root";
  WriteFile("real.txt", kFile);
  ASSERT_EQ(mkdir("shared", 0700), 0);
  ASSERT_EQ(chmod("shared", 01777), 0);
  ASSERT_EQ(symlink("../real.txt", "shared/userdef.txt"), 0);
  ASSERT_EQ(lchown("shared/userdef.txt", nobody->pw_uid, nobody->pw_gid), 0);
  const ToolResult result = RunTool({"add", "--file", "shared/userdef.txt", "zz", "x"});
  EXPECT_EQ(result.err,
            "tarnel-phrases: shared/userdef.txt: cannot be read: its name is a symbolic link "
            "that another user put in a directory shared by everyone, and such a link is not "
            "followed\n");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(ReadFile("real.txt"), kFile);
}

}  // namespace
