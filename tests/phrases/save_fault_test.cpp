// Save on the real kernel when the new file cannot be written: each fault must leave the old
// file byte for byte as it was and no temporary file behind, and once the fault is gone the
// next Save must succeed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "call_faults.h"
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
// lacks the privilege, whose mounts do not reach the test's own namespace. Empty on success.
std::string EnterPrivateMountNamespace() {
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
  return "";
}

// Mounts a tmpfs of `bytes` on `directory` in a private mount namespace. Empty on success.
std::string MountSmallTmpfs(const std::string& directory, size_t bytes) {
  if (std::string problem = EnterPrivateMountNamespace(); !problem.empty()) return problem;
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

// What a Save must leave under a fault.
std::string Unchanged(const std::string& names = "userdef.txt") {
  return "Save gave 0; the file holds the old bytes; the directory holds " + names;
}

// What a Save must leave once the fault is gone.
std::string Saved(const std::string& names = "userdef.txt") {
  return "Save gave 1; the file holds the new bytes; the directory holds " + names;
}

// A directory for the phrase file, and a table of about 100 KB that Save is asked to put in
// place of the old file.
class SaveFault : public testing::Test {
 protected:
  void SetUp() override { FillTable(5000); }

  // Fills the table with `count` generated entries and notes what a Save of it writes.
  void FillTable(int count) {
    m_table.RemoveAll();
    AddGenerated(m_table, count);
    m_newBytes.clear();
    for (const auto& [comp, phrase] : ContentsOf(m_table)) {
      m_newBytes += comp + " = " + phrase + "\r\n";
    }
  }

  std::string Target() const { return m_directory.File("userdef.txt"); }

  // What a Save left behind, in a form that shows every difference at once.
  std::string Outcome(int32_t saved) const { return OutcomeIn(saved, m_directory.path()); }

  std::string OutcomeIn(int32_t saved, const std::string& directory) const {
    const std::string target = directory + "/userdef.txt";
    const std::string bytes = ReadFileBytes(target);
    std::string outcome = "Save gave " + std::to_string(saved) + "; the file holds " +
                          (bytes == kOldBytes    ? "the old bytes"
                           : bytes == m_newBytes ? "the new bytes"
                                                 : "other bytes") +
                          "; the directory holds";
    for (const std::string& name : ListDirectory(directory)) outcome += " " + name;
    return outcome;
  }

  // The outcome of a Save under a fault, then of the next Save once `undo` has removed it.
  std::string FaultThenRecovery(const std::string& directory,
                                const std::function<std::string()>& undo) {
    const std::string failed =
        OutcomeIn(m_table.Save((directory + "/userdef.txt").c_str()), directory);
    const std::string problem = undo();
    if (!problem.empty()) return problem;
    return failed + "; then " +
           OutcomeIn(m_table.Save((directory + "/userdef.txt").c_str()), directory);
  }

  void ExpectReport(const std::string& report, const std::string& expected) {
    if (report.rfind(kSkipPrefix, 0) == 0) GTEST_SKIP() << report.substr(sizeof(kSkipPrefix) - 1);
    EXPECT_EQ(report, expected);
  }

  TemporaryDirectory m_directory;
  CPhraseTable m_table;
  std::string m_newBytes;  // what a Save of m_table writes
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
    return FaultThenRecovery(mountPoint, [&]() -> std::string {
      return unlink((mountPoint + "/filler").c_str()) == 0 ? "" : Failure("unlink");
    });
  });
  ExpectReport(report, Unchanged("filler userdef.txt") + "; then " + Saved());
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
    if (!problem.empty()) return problem;
    const std::string failed = Outcome(m_table.Save(Target().c_str()));
    const std::string bits = "; the bits are " + std::to_string(PermissionBits(Target()));
    if (chmod(Target().c_str(), 0644) != 0) return Failure("chmod");
    return failed + bits + "; then " + Outcome(m_table.Save(Target().c_str()));
  });
  ExpectReport(report,
               Unchanged() + "; the bits are " + std::to_string(0444) + "; then " + Saved());
}

TEST_F(SaveFault, ReadOnlyDirectoryIsLeftAlone) {
  WriteFileBytes(Target(), kOldBytes);
  ASSERT_EQ(chmod(m_directory.path().c_str(), 0555), 0);
  const std::string report = RunInChild([&]() -> std::string {
    const std::string problem = DropOverrideCapabilities(m_directory.File("probe"));
    if (!problem.empty()) return problem;
    return FaultThenRecovery(m_directory.path(), [&]() -> std::string {
      return chmod(m_directory.path().c_str(), 0755) == 0 ? "" : Failure("chmod");
    });
  });
  ExpectReport(report, Unchanged() + "; then " + Saved());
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
  const std::string outcome = FaultThenRecovery(m_directory.path(), [&]() -> std::string {
    return SetImmutable(locked, false) ? "" : Failure("clearing the immutable flag");
  });
  EXPECT_EQ(outcome, Unchanged() + "; then " + Saved());
}

INSTANTIATE_TEST_SUITE_P(Kernel, SaveToAnImmutable,
                         testing::Values(ImmutableCase{"Target", false},
                                         ImmutableCase{"Directory", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A table small enough for the stream's buffer: every write succeeds, and the full disk shows
// only when the buffer is flushed.
TEST_F(SaveFault, WriteErrorAtFlushKeepsTheOldFile) {
  FillTable(3);
  const std::string mountPoint = m_directory.File("disk");
  ASSERT_EQ(mkdir(mountPoint.c_str(), 0755), 0);
  const std::string report = RunInChild([&]() -> std::string {
    std::string problem = MountSmallTmpfs(mountPoint, 64 * 1024);
    if (problem.empty()) {
      WriteFileBytes(mountPoint + "/userdef.txt", kOldBytes);
      problem = FillFileSystem(mountPoint + "/filler", 0);
    }
    if (!problem.empty()) return problem;
    return FaultThenRecovery(mountPoint, [&]() -> std::string {
      return unlink((mountPoint + "/filler").c_str()) == 0 ? "" : Failure("unlink");
    });
  });
  ExpectReport(report, Unchanged("filler userdef.txt") + "; then " + Saved());
}

// The process may not write files larger than a limit; with SIGXFSZ ignored the write fails
// with EFBIG instead of ending the process.
TEST_F(SaveFault, FileSizeLimitKeepsTheOldFile) {
  WriteFileBytes(Target(), kOldBytes);
  const std::string report = RunInChild([&]() -> std::string {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return Failure("getrlimit");
    const rlim_t unlimited = limit.rlim_cur;
    limit.rlim_cur = 16 * 1024;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return Failure("setrlimit");
    return FaultThenRecovery(m_directory.path(), [&]() -> std::string {
      limit.rlim_cur = unlimited;
      return setrlimit(RLIMIT_FSIZE, &limit) == 0 ? "" : Failure("setrlimit");
    });
  });
  ExpectReport(report, Unchanged() + "; then " + Saved());
}

// The directory is a read-only bind mount of itself, in a mount namespace of the child's own.
TEST_F(SaveFault, ReadOnlyMountKeepsTheOldFile) {
  WriteFileBytes(Target(), kOldBytes);
  const std::string report = RunInChild([&]() -> std::string {
    const std::string problem = EnterPrivateMountNamespace();
    if (!problem.empty()) return problem;
    const char* directory = m_directory.path().c_str();
    if (mount(directory, directory, nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, directory, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      return Skip("no read-only bind mount");
    }
    return FaultThenRecovery(m_directory.path(), [&]() -> std::string {
      return umount(directory) == 0 ? "" : Failure("umount");
    });
  });
  ExpectReport(report, Unchanged() + "; then " + Saved());
}

struct CallFaultCase {
  const char* name;
  FaultyCall call;
  int nth;  // which call of it in one Save fails
  int error;
  std::string outcome;
};

class SaveWhenACallFails : public SaveFault, public testing::WithParamInterface<CallFaultCase> {};

TEST_P(SaveWhenACallFails, ReportsIt) {
  WriteFileBytes(Target(), kOldBytes);
  std::string outcome;
  {
    CallFault fault(GetParam().call, GetParam().nth, GetParam().error);
    outcome = Outcome(m_table.Save(Target().c_str()));
    EXPECT_TRUE(fault.Reached()) << "Save never made the call that was to fail";
  }
  EXPECT_EQ(outcome, GetParam().outcome);
  EXPECT_EQ(Outcome(m_table.Save(Target().c_str())), Saved());
}

INSTANTIATE_TEST_SUITE_P(
    Calls, SaveWhenACallFails,
    testing::Values(
        CallFaultCase{"FsyncOfTheFile", FaultyCall::kFsync, 1, EIO, Unchanged()},
        CallFaultCase{"Close", FaultyCall::kFclose, 1, EIO, Unchanged()},
        CallFaultCase{"Rename", FaultyCall::kRename, 1, EXDEV, Unchanged()},
        // The rename has happened: the new file is whole, but it is not known to be on disk.
        CallFaultCase{
            "FsyncOfTheDirectory", FaultyCall::kFsync, 2, EIO,
            "Save gave 0; the file holds the new bytes; the directory holds userdef.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// A crash between writing the temporary file and renaming it leaves the file behind. Load
// reads the phrase file alone, and the next Save neither trips over it nor touches it.
TEST_F(SaveFault, TemporaryFileLeftByACrashIsIgnored) {
  WriteFileBytes(Target(), kOldBytes);
  const std::string leftOver = m_directory.File(".userdef.txt.00000000deadbeef");
  WriteFileBytes(leftOver, "new = 1\r\nnewer = ");
  CPhraseTable loaded;
  EXPECT_EQ(loaded.Load(Target().c_str()), 2);
  EXPECT_EQ(ContentsOf(loaded), (Contents{{"old", "1"}, {"older", "2"}}));
  EXPECT_EQ(Outcome(m_table.Save(Target().c_str())),
            Saved(".userdef.txt.00000000deadbeef userdef.txt"));
  EXPECT_EQ(ReadFileBytes(leftOver), "new = 1\r\nnewer = ");
}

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
