// Save on the real kernel when the new file cannot be written: each fault must leave the old
// file byte for byte as it was and no temporary file behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "child_process.h"
#include "phrases/phrase_table.h"
#include "table_contents.h"
#include "test_files.h"

namespace {

const std::string kOldBytes = "old = 1\r\nolder = 2\r\n";

std::string Failure(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

std::string Skip(const std::string& why) {
  return kSkipPrefix + Failure(why);
}

bool WriteProcFile(const char* path, const std::string& text) {
  const int file = open(path, O_WRONLY);
  if (file < 0) return false;
  const bool written = write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(file);
  return written;
}

// Gives the calling process a mount namespace of its own, through a user namespace where it
// lacks the privilege, and mounts a tmpfs of `bytes` on `directory` there. Empty on success.
std::string MountSmallTmpfs(const std::string& directory, size_t bytes) {
  if (unshare(CLONE_NEWNS) != 0) {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return Skip("no mount namespace");
    if (!WriteProcFile("/proc/self/setgroups", "deny") ||
        !WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
      return Skip("no identity in the user namespace");
    }
  }
  // Keeps the mount below from propagating back into the test's own namespace.
  if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return Skip("no private mounts");
  }
  const std::string options = "size=" + std::to_string(bytes);
  if (mount("tmpfs", directory.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    return Skip("no tmpfs");
  }
  return "";
}

// Writes `path` until the file system is full, then gives back `leaveFree` bytes.
std::string FillFileSystem(const std::string& path, off_t leaveFree) {
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (file < 0) return Failure("cannot create the filler");
  static const char kChunk[4096] = {};
  off_t size = 0;
  for (ssize_t written; (written = write(file, kChunk, sizeof(kChunk))) > 0;) size += written;
  const bool full = errno == ENOSPC;
  const bool trimmed = ftruncate(file, size > leaveFree ? size - leaveFree : 0) == 0;
  close(file);
  if (!full) return Failure("the filler stopped short of a full file system");
  return trimmed ? "" : Failure("cannot trim the filler");
}

// Takes from the calling process the capabilities that let root write where the permission
// bits forbid it, and checks that `probe` can no longer be opened for writing (created, if it
// does not exist). Empty on success.
std::string DropOverrideCapabilities(const std::string& probe) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (syscall(SYS_capget, &header, data) != 0) return Failure("capget");
  for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
    const uint32_t bit = 1u << (capability % 32);
    data[capability / 32].effective &= ~bit;
    data[capability / 32].permitted &= ~bit;
  }
  if (syscall(SYS_capset, &header, data) != 0) return Failure("capset");
  int file = open(probe.c_str(), O_WRONLY);
  if (file < 0 && errno == ENOENT) {
    file = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (file >= 0) unlink(probe.c_str());
  }
  if (file < 0) return "";
  close(file);
  return std::string(kSkipPrefix) + "permission bits are not enforced here";
}

// Sets or clears the immutable flag of a file or directory; errno tells why it could not.
bool SetImmutable(const std::string& path, bool immutable) {
  const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (file < 0) return false;
  int flags = 0;
  bool done = ioctl(file, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ioctl(file, FS_IOC_SETFLAGS, &flags) == 0;
  }
  const int error = errno;
  close(file);
  errno = error;
  return done;
}

// A directory for the phrase file, and a table of about 100 KB that Save is asked to put in
// place of the old file.
class SaveFault : public testing::Test {
 protected:
  void SetUp() override { AddGenerated(m_table, 5000); }

  std::string Target() const { return m_directory.File("userdef.txt"); }

  // What a Save left behind, in a form that shows every difference at once.
  std::string Outcome(int32_t saved) const { return OutcomeIn(saved, m_directory.path()); }

  std::string OutcomeIn(int32_t saved, const std::string& directory) const {
    const std::string target = directory + "/userdef.txt";
    std::string outcome = "Save gave " + std::to_string(saved) + "; the file holds " +
                          (ReadFileBytes(target) == kOldBytes ? "the old bytes" : "other bytes") +
                          "; the directory holds";
    for (const std::string& name : ListDirectory(directory)) outcome += " " + name;
    return outcome;
  }

  static std::string Unchanged(const std::string& names = "userdef.txt") {
    return "Save gave 0; the file holds the old bytes; the directory holds " + names;
  }

  void ExpectReport(const std::string& report, const std::string& expected) {
    if (report.rfind(kSkipPrefix, 0) == 0) GTEST_SKIP() << report.substr(sizeof(kSkipPrefix) - 1);
    EXPECT_EQ(report, expected);
  }

  TemporaryDirectory m_directory;
  CPhraseTable m_table;
};

struct DiskFullCase {
  const char* name;
  off_t leaveFree;
};

class SaveOnAFullDisk : public SaveFault, public testing::WithParamInterface<DiskFullCase> {};

TEST_P(SaveOnAFullDisk, KeepsTheOldFile) {
  const std::string mountPoint = m_directory.File("disk");
  ASSERT_EQ(mkdir(mountPoint.c_str(), 0755), 0);
  const std::string report = RunInChild([&]() -> std::string {
    std::string problem = MountSmallTmpfs(mountPoint, 256 * 1024);
    if (problem.empty()) {
      WriteFileBytes(mountPoint + "/userdef.txt", kOldBytes);
      problem = FillFileSystem(mountPoint + "/filler", GetParam().leaveFree);
    }
    if (!problem.empty()) return problem;
    return OutcomeIn(m_table.Save((mountPoint + "/userdef.txt").c_str()), mountPoint);
  });
  ExpectReport(report, Unchanged("filler userdef.txt"));
}

INSTANTIATE_TEST_SUITE_P(Kernel, SaveOnAFullDisk,
                         testing::Values(DiskFullCase{"NoRoomAtAll", 0},
                                         DiskFullCase{"RoomForAPart", 16 * 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFault, ReadOnlyTargetIsLeftAlone) {
  WriteFileBytes(Target(), kOldBytes);
  ASSERT_EQ(chmod(Target().c_str(), 0444), 0);
  const std::string report = RunInChild([&]() -> std::string {
    const std::string problem = DropOverrideCapabilities(Target());
    return problem.empty() ? Outcome(m_table.Save(Target().c_str())) : problem;
  });
  ExpectReport(report, Unchanged());
  EXPECT_EQ(PermissionBits(Target()), 0444);
}

TEST_F(SaveFault, ReadOnlyDirectoryIsLeftAlone) {
  WriteFileBytes(Target(), kOldBytes);
  ASSERT_EQ(chmod(m_directory.path().c_str(), 0555), 0);
  const std::string report = RunInChild([&]() -> std::string {
    const std::string problem = DropOverrideCapabilities(m_directory.File("probe"));
    return problem.empty() ? Outcome(m_table.Save(Target().c_str())) : problem;
  });
  ExpectReport(report, Unchanged());
}

struct ImmutableCase {
  const char* name;
  bool directory;  // the directory is immutable, otherwise the target
};

class SaveToAnImmutable : public SaveFault, public testing::WithParamInterface<ImmutableCase> {};

// Immutable files and directories refuse even root, with no capability dropped.
TEST_P(SaveToAnImmutable, LeavesItAlone) {
  WriteFileBytes(Target(), kOldBytes);
  const std::string locked = GetParam().directory ? m_directory.path() : Target();
  if (!SetImmutable(locked, true)) {
    GTEST_SKIP() << "this file system or user cannot set the immutable flag: "
                 << std::strerror(errno);
  }
  const int32_t saved = m_table.Save(Target().c_str());
  const std::string outcome = Outcome(saved);
  ASSERT_TRUE(SetImmutable(locked, false)) << std::strerror(errno);
  EXPECT_EQ(outcome, Unchanged());
}

INSTANTIATE_TEST_SUITE_P(Kernel, SaveToAnImmutable,
                         testing::Values(ImmutableCase{"Target", false},
                                         ImmutableCase{"Directory", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFault, DirectoryNamedLikeTheTargetIsLeftAlone) {
  ASSERT_EQ(mkdir(Target().c_str(), 0755), 0);
  WriteFileBytes(Target() + "/inside", kOldBytes);
  EXPECT_EQ(m_table.Save(Target().c_str()), 0);
  EXPECT_EQ(ListDirectory(m_directory.path()), std::vector<std::string>{"userdef.txt"});
  EXPECT_EQ(ListDirectory(Target()), std::vector<std::string>{"inside"});
  EXPECT_EQ(ReadFileBytes(Target() + "/inside"), kOldBytes);
}

TEST_F(SaveFault, MissingDirectoryCreatesNothing) {
  EXPECT_EQ(m_table.Save(m_directory.File("absent/userdef.txt").c_str()), 0);
  EXPECT_TRUE(ListDirectory(m_directory.path()).empty());
}

}  // namespace
