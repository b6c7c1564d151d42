/*
 * Checks what Save leaves on a POSIX disk besides the new contents: permission bits, symbolic
 * links and the names in the directory. The tests work in a fresh temporary directory, save a
 * small table through a path that is a file, a link or nothing yet, and then look at the result.
 * The parameterised test also runs Load through the same link, in directories and with owners that
 * it sets up as root.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "phrases/phrase_table.h"
#include "test_files.h"
#include "tests/named_case.h"

namespace {

// A directory holding the phrase file, empty at the start of each test.
class PosixSaveTest : public testing::Test {
 protected:
  std::string FilePath() const { return m_directory.File("userdef.txt"); }

  TemporaryDirectory m_directory;
};

TEST_F(PosixSaveTest, SaveKeepsThePermissionBits) {
  WriteFileBytes(FilePath(), "old = 1\r\n");
  // Sets the bits outright, since those of a newly written file depend on the umask. Under a umask
  // of 022 a file made afresh would get 0644, so 0640 shows that the old bits were carried over.
  ASSERT_EQ(chmod(FilePath().c_str(), 0640), 0);
  CPhraseTable table;
  ASSERT_EQ(table.Add("new", "2"), 0);
  ASSERT_EQ(table.Save(FilePath().c_str()), 1);
  EXPECT_EQ(PermissionBits(FilePath()), 0640);
  EXPECT_EQ(ReadFileBytes(FilePath()), "new = 2\r\n");
}

TEST_F(PosixSaveTest, NewFileGetsTheUsualBitsLessTheUmask) {
  // The umask belongs to the whole process, so it is put back before the first assertion: a
  // failing ASSERT returns at once and would leave it changed for later tests. The expected bits
  // are 0666 less 027, which is 0640.
  const mode_t previous = umask(027);
  CPhraseTable table;
  const int32_t saved = table.Save(FilePath().c_str());
  umask(previous);
  ASSERT_EQ(saved, 1);
  EXPECT_EQ(PermissionBits(FilePath()), 0640);
}

TEST_F(PosixSaveTest, SaveThroughASymlinkReplacesTheFileItLeadsTo) {
  const std::string real = m_directory.File("real.txt");
  WriteFileBytes(real, "old = 1\r\n");
  // The link's text is relative, so it counts from the directory that holds the link, not from the
  // working directory of the test.
  ASSERT_EQ(symlink("real.txt", FilePath().c_str()), 0);
  CPhraseTable table;
  ASSERT_EQ(table.Add("new", "2"), 0);
  ASSERT_EQ(table.Save(FilePath().c_str()), 1);
  struct stat status;
  // lstat looks at the link itself; stat would follow it and report the regular file behind it.
  ASSERT_EQ(lstat(FilePath().c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode)) << "the link is kept";
  EXPECT_EQ(ReadFileBytes(real), "new = 2\r\n");
  // The exact list also shows that no helper file of the Save stays behind.
  EXPECT_EQ(ListDirectory(m_directory.path()),
            (std::vector<std::string>{"real.txt", "userdef.txt"}));
}

TEST_F(PosixSaveTest, SaveThroughADanglingSymlinkCreatesTheFileItNames) {
  ASSERT_EQ(symlink("data/real.txt", FilePath().c_str()), 0);
  ASSERT_EQ(mkdir(m_directory.File("data").c_str(), 0755), 0);
  CPhraseTable table;
  ASSERT_EQ(table.Add("new", "2"), 0);
  ASSERT_EQ(table.Save(FilePath().c_str()), 1);
  EXPECT_EQ(ReadFileBytes(m_directory.File("data/real.txt")), "new = 2\r\n");
  EXPECT_EQ(ListDirectory(m_directory.File("data")), std::vector<std::string>{"real.txt"});
}

struct SharedDirectoryLinkCase : NamedCase {
  mode_t directoryBits;
  bool linkOfAnotherUser;       // otherwise the saver's own
  bool directoryOfAnotherUser;  // otherwise the saver's own
  // The expected outcome, for Load and Save alike.
  bool followed;
};

class LinkInASharedDirectory : public PosixSaveTest,
                               public testing::WithParamInterface<SharedDirectoryLinkCase> {};

// A link that another user put in a sticky directory open to all (such as /tmp) would let
// that user choose which of the saver's files is overwritten; the kernel would not follow it,
// and neither do Load and Save. Any other link is followed.
TEST_P(LinkInASharedDirectory, IsFollowedOnlyWhereTheKernelWouldFollowIt) {
  const passwd* nobody = getpwnam("nobody");
  if (geteuid() != 0 || nobody == nullptr)
    GTEST_SKIP() << "giving links to another user needs root";
  const SharedDirectoryLinkCase& row = GetParam();
  const std::string shared = m_directory.File("shared");
  const std::string real = m_directory.File("real.txt");
  WriteFileBytes(real, "old = 1\r\n");
  ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
  // mkdir takes the umask off its mode, so chmod sets the exact bits, the sticky one included.
  ASSERT_EQ(chmod(shared.c_str(), row.directoryBits), 0);
  ASSERT_EQ(chmod(m_directory.path().c_str(), 0755), 0);
  const std::string link = shared + "/userdef.txt";
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  if (row.linkOfAnotherUser) {
    // lchown gives away the link; chown would follow it and give away real.txt instead.
    ASSERT_EQ(lchown(link.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  }
  if (row.directoryOfAnotherUser) {
    ASSERT_EQ(chown(shared.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  }
  CPhraseTable table;
  EXPECT_EQ(table.Load(link.c_str()), row.followed ? 1 : 0);
  EXPECT_EQ(table.m_openFailure.problem,
            row.followed ? FileProblem::kNone : FileProblem::kLinkNotFollowed);
  ASSERT_GE(table.Add("new", "2"), 0);
  EXPECT_EQ(table.Save(link.c_str()), row.followed ? 1 : 0);
  // When followed, Load has brought in "old", and "new" sorts before it. When not, the table holds
  // "new" alone and the file must keep its old line.
  EXPECT_EQ(ReadFileBytes(real), row.followed ? "new = 2\r\nold = 1\r\n" : "old = 1\r\n");
  EXPECT_EQ(table.SaveFailure().problem,
            row.followed ? FileProblem::kNone : FileProblem::kLinkNotFollowed);
  struct stat status;
  ASSERT_EQ(lstat(link.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode)) << "the link is kept";
}

// The first row meets every condition for refusing a link. Each other row undoes just one: the
// link is the saver's own, it belongs to the directory's owner, the sticky bit is missing, or
// others cannot write there.
INSTANTIATE_TEST_SUITE_P(
    Owners, LinkInASharedDirectory,
    testing::Values(SharedDirectoryLinkCase{"AnotherUsersLinkInAStickyDirectoryForAll", 01777, true,
                                            false, false},
                    SharedDirectoryLinkCase{"OwnLinkInAStickyDirectoryForAll", 01777, false, false,
                                            true},
                    SharedDirectoryLinkCase{"LinkOfTheDirectorysOwner", 01777, true, true, true},
                    SharedDirectoryLinkCase{"AnotherUsersLinkInADirectoryForAllNotSticky", 0777,
                                            true, false, true},
                    SharedDirectoryLinkCase{"AnotherUsersLinkInAStickyDirectoryNotForAll", 01755,
                                            true, false, true}),
    CaseName());

}  // namespace
