// What a saved file keeps of the old one besides its place: its permission bits (and nothing
// Save creates is ever more open), its owner and group, its access ACL and user extended
// attributes, and its other names; and a name near the length limit still saves.
#include <acl/libacl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "call_faults.h"
#include "child_process.h"
#include "phrases/phrase_table.h"
#include "save_fixture.h"
#include "test_files.h"
#include "tests/named_case.h"

namespace {

// The unprivileged user the tests save as, and its group.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

bool RunningAsRoot() {
  return geteuid() == 0;
}

struct stat StatusOf(const std::string& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return status;
}

using SaveAttributes = SaveTest;

struct CreationCase : NamedCase {
  int oldBits;  // -1: there is no old file
  bool secondLink;
  mode_t created;  // the bits of every file Save creates, at its creation
  mode_t saved;    // the bits of the saved file
};

class SaveCreatesPrivately : public SaveAttributes,
                             public testing::WithParamInterface<CreationCase> {};

// With the umask 0 nothing narrows the bits that Save asks for.
TEST_P(SaveCreatesPrivately, NeverMoreOpenThanTheOwnerAndTheOldFile) {
  if (GetParam().oldBits >= 0 && (GetParam().oldBits & S_IWUSR) == 0 && !RunningAsRoot()) {
    GTEST_SKIP() << "only root may save a file that its owner may not write";
  }
  if (GetParam().oldBits >= 0) {
    WriteFileBytes(Target(), kOldBytes);
    ASSERT_EQ(chmod(Target().c_str(), static_cast<mode_t>(GetParam().oldBits)), 0);
    if (GetParam().secondLink) {
      ASSERT_EQ(link(Target().c_str(), m_directory.File("second.txt").c_str()), 0);
    }
  }
  const mode_t previous = umask(0);
  std::vector<mode_t> created;
  int32_t saved = 0;
  {
    CreatedFileModes modes;
    saved = m_table.Save(Target().c_str());
    created = modes.Modes();
  }
  umask(previous);
  ASSERT_EQ(saved, 1);
  EXPECT_FALSE(created.empty());
  EXPECT_EQ(created, std::vector<mode_t>(created.size(), GetParam().created));
  EXPECT_EQ(PermissionBits(Target()), static_cast<int>(GetParam().saved));
}

INSTANTIATE_TEST_SUITE_P(Modes, SaveCreatesPrivately,
                         testing::Values(CreationCase{"NewFile", -1, false, 0600, 0666},
                                         CreationCase{"ReadableByAll", 0644, false, 0600, 0644},
                                         CreationCase{"GroupWritable", 0664, false, 0600, 0664},
                                         // Root may save a file that its owner may only read.
                                         CreationCase{"OwnerMayOnlyRead", 0444, false, 0400, 0444},
                                         CreationCase{"InPlaceTheCopy", 0664, true, 0600, 0664}),
                         CaseName());

// Saves `table` to `path` as the user `uid` and the group `gid`, in a child unless that is
// the test's own user; the result of Save, or a problem.
std::string SaveAs(CPhraseTable& table, const std::string& path, uid_t uid, gid_t gid) {
  if (uid == geteuid()) return std::to_string(table.Save(path.c_str()));
  return RunInChild([&]() -> std::string {
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) {
      return Failure("cannot become the saving user");
    }
    return std::to_string(table.Save(path.c_str()));
  });
}

struct OwnerCase : NamedCase {
  uid_t owner;
  gid_t group;
  mode_t bits;
  uid_t saver;
  gid_t saverGroup;
  bool sameFile;  // written in place: the owner could not be given to a new file
};

class SaveKeepsTheOwner : public SaveAttributes, public testing::WithParamInterface<OwnerCase> {
 protected:
  // The saved file's owner, group and bits, and whether it is the old file.
  std::string Ownership(ino_t oldInode) const {
    const struct stat status = StatusOf(Target());
    return "owner " + std::to_string(status.st_uid) + ":" + std::to_string(status.st_gid) +
           ", bits " + std::to_string(status.st_mode & 07777) +
           ", the same file: " + (status.st_ino == oldInode ? "yes" : "no");
  }
};

TEST_P(SaveKeepsTheOwner, AndTheOwnersNextSaveWorks) {
  if (!RunningAsRoot()) GTEST_SKIP() << "giving files to other users needs root";
  const OwnerCase& param = GetParam();
  // A directory of the unprivileged user, like its home.
  ASSERT_EQ(chown(m_directory.path().c_str(), kNobody, kNogroup), 0);
  ASSERT_EQ(chmod(m_directory.path().c_str(), 0755), 0);
  WriteFileBytes(Target(), kOldBytes);
  ASSERT_EQ(chown(Target().c_str(), param.owner, param.group), 0);
  ASSERT_EQ(chmod(Target().c_str(), param.bits), 0);
  const ino_t oldInode = StatusOf(Target()).st_ino;

  const std::string saved = SaveAs(m_table, Target(), param.saver, param.saverGroup);
  const std::string expected = "owner " + std::to_string(param.owner) + ":" +
                               std::to_string(param.group) + ", bits " +
                               std::to_string(param.bits) + ", the same file: ";
  EXPECT_EQ(saved + "; " + Outcome(1) + "; " + Ownership(oldInode),
            "1; " + Saved() + "; " + expected + (param.sameFile ? "yes" : "no"));

  FillTable(10);
  const ino_t savedInode = StatusOf(Target()).st_ino;
  const std::string next = SaveAs(m_table, Target(), param.owner, param.group);
  EXPECT_EQ(next + "; " + Outcome(1) + "; " + Ownership(savedInode),
            "1; " + Saved() + "; " + expected + "no");
}

INSTANTIATE_TEST_SUITE_P(
    Owners, SaveKeepsTheOwner,
    testing::Values(OwnerCase{"RootSavesAFileOfNobody", kNobody, kNogroup, 0640, 0, 0, false},
                    OwnerCase{"NobodySavesAFileOfRoot", 0, 0, 0666, kNobody, kNogroup, true},
                    OwnerCase{"NobodySavesItsFileOfAnotherGroup", kNobody, 0, 0664, kNobody,
                              kNogroup, true}),
    CaseName());

// A 0600 file shared with one more user through its ACL: the group bits show the ACL's mask.
constexpr char kSharedAcl[] = "user::rw-,user:1:rw-,group::---,mask::rw-,other::---";
constexpr char kAttributeName[] = "user.tarnel.note";
const std::string kAttributeValue("\0\x01\xff note", 8);

std::string AclText(const std::string& path) {
  acl_t acl = acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
  if (acl == nullptr) return Failure("acl_get_file");
  char* text = acl_to_any_text(acl, nullptr, ',', TEXT_NUMERIC_IDS);
  const std::string result = text != nullptr ? text : "?";
  acl_free(text);
  acl_free(acl);
  return result;
}

std::string AttributeValue(const std::string& path) {
  char value[64];
  const ssize_t size = getxattr(path.c_str(), kAttributeName, value, sizeof(value));
  return size < 0 ? Failure("getxattr") : std::string(value, static_cast<size_t>(size));
}

struct AclCase : NamedCase {
  uid_t owner;  // the owner of the file saves it
  gid_t group;
};

class SaveKeepsTheAclAndAttributes : public SaveAttributes,
                                     public testing::WithParamInterface<AclCase> {};

TEST_P(SaveKeepsTheAclAndAttributes, ByteForByte) {
  const AclCase& param = GetParam();
  if (param.owner != geteuid() && !RunningAsRoot()) GTEST_SKIP() << "needs root";
  ASSERT_EQ(chown(m_directory.path().c_str(), param.owner, param.group), 0);
  ASSERT_EQ(chmod(m_directory.path().c_str(), 0755), 0);
  WriteFileBytes(Target(), kOldBytes);
  ASSERT_EQ(chown(Target().c_str(), param.owner, param.group), 0);
  ASSERT_EQ(chmod(Target().c_str(), 0600), 0);
  acl_t acl = acl_from_text(kSharedAcl);
  ASSERT_NE(acl, nullptr);
  const int set = acl_set_file(Target().c_str(), ACL_TYPE_ACCESS, acl);
  acl_free(acl);
  if (set != 0) GTEST_SKIP() << Failure("this file system takes no ACL");
  if (setxattr(Target().c_str(), kAttributeName, kAttributeValue.data(), kAttributeValue.size(),
               0) != 0) {
    GTEST_SKIP() << Failure("this file system takes no user attributes");
  }
  const std::string aclBefore = AclText(Target());
  const ino_t oldInode = StatusOf(Target()).st_ino;

  EXPECT_EQ(SaveAs(m_table, Target(), param.owner, param.group), "1");
  EXPECT_EQ(Outcome(1), Saved());
  EXPECT_NE(StatusOf(Target()).st_ino, oldInode) << "the file was to be replaced";
  EXPECT_EQ(AclText(Target()), aclBefore);
  EXPECT_EQ(PermissionBits(Target()), 0660) << "the group bits are the ACL's mask";
  EXPECT_EQ(AttributeValue(Target()), kAttributeValue);
}

INSTANTIATE_TEST_SUITE_P(Acls, SaveKeepsTheAclAndAttributes,
                         testing::Values(AclCase{"Root", 0, 0},
                                         AclCase{"UnprivilegedOwner", kNobody, kNogroup}),
                         CaseName());

TEST_F(SaveAttributes, SecondNameSeesTheNewContents) {
  WriteFileBytes(Target(), kOldBytes);
  const std::string second = m_directory.File("second.txt");
  ASSERT_EQ(link(Target().c_str(), second.c_str()), 0);
  EXPECT_EQ(Outcome(m_table.Save(Target().c_str())), Saved("second.txt userdef.txt"));
  EXPECT_EQ(Holds(second), "the new bytes");
  EXPECT_EQ(StatusOf(second).st_ino, StatusOf(Target()).st_ino);
  EXPECT_EQ(StatusOf(Target()).st_nlink, 2u);
}

struct LongNameCase : NamedCase {
  size_t length;
  bool secondLink;
};

class SaveUnderALongName : public SaveAttributes,
                           public testing::WithParamInterface<LongNameCase> {};

TEST_P(SaveUnderALongName, Saves) {
  const std::string name(GetParam().length, 'n');
  const std::string target = m_directory.File(name);
  WriteFileBytes(target, kOldBytes);
  if (GetParam().secondLink) {
    ASSERT_EQ(link(target.c_str(), m_directory.File("second.txt").c_str()), 0);
  }
  EXPECT_EQ(OutcomeIn(m_table.Save(target.c_str()), m_directory.path(), name),
            Saved(GetParam().secondLink ? name + " second.txt" : name));
}

INSTANTIATE_TEST_SUITE_P(Names, SaveUnderALongName,
                         testing::Values(LongNameCase{"Of250Bytes", 250, false},
                                         LongNameCase{"OfTheLongest255Bytes", 255, false},
                                         LongNameCase{"InPlaceOf255Bytes", 255, true}),
                         CaseName());

}  // namespace
