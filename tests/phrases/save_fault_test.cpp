// Save on the real kernel when the new file cannot be written or put in place, and when the
// Save is killed or its directory moved: each fault must leave the old contents byte for byte
// as they were and nothing of the Save behind, and once the fault is gone the next Save must
// succeed.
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
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "call_faults.h"
#include "child_process.h"
#include "phrases/phrase_table.h"
#include "phrases/posix/temporary_file.h"
#include "save_fixture.h"
#include "save_in_child.h"
#include "table_contents.h"
#include "test_files.h"
#include "tests/named_case.h"

namespace {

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

using SaveFault = SaveTest;

struct DiskFullCase : NamedCase {
  off_t leaveFree;
  bool secondLink;  // the file has a second name, so Save writes it in place
};

class SaveOnAFullDisk : public SaveFault, public testing::WithParamInterface<DiskFullCase> {};

TEST_P(SaveOnAFullDisk, KeepsTheOldFile) {
  const std::string mountPoint = m_directory.File("disk");
  ASSERT_EQ(mkdir(mountPoint.c_str(), 0755), 0);
  const std::string names = GetParam().secondLink ? "second.txt userdef.txt" : "userdef.txt";
  const std::string report = RunInChild([&]() -> std::string {
    std::string problem = MountSmallTmpfs(mountPoint, 4 * 1024 * 1024);
    if (problem.empty()) {
      WriteFileBytes(mountPoint + "/userdef.txt", kOldBytes);
      if (GetParam().secondLink) {
        link((mountPoint + "/userdef.txt").c_str(), (mountPoint + "/second.txt").c_str());
      }
      problem = FillFileSystem(mountPoint + "/filler", GetParam().leaveFree);
    }
    if (!problem.empty()) return problem;
    return FaultThenRecovery(mountPoint, [&]() -> std::string {
      return unlink((mountPoint + "/filler").c_str()) == 0 ? "" : Failure("unlink");
    });
  });
  ExpectReport(report, Unchanged("filler " + names) + Because(FileProblem::kDiskFull) + "; then " +
                           Saved(names));
}

INSTANTIATE_TEST_SUITE_P(Kernel, SaveOnAFullDisk,
                         testing::Values(DiskFullCase{"NoRoomAtAll", 0, false},
                                         DiskFullCase{"RoomForAPart", 16 * 1024, false},
                                         DiskFullCase{"InPlaceNoRoomForTheCopy", 0, true},
                                         DiskFullCase{"InPlaceRoomForAPart", 16 * 1024, true}),
                         CaseName());

TEST_F(SaveFault, ReadOnlyTargetIsLeftAlone) {
  WriteFileBytes(Target(), kOldBytes);
  ASSERT_EQ(chmod(Target().c_str(), 0444), 0);
  const std::string report = RunInChild([&]() -> std::string {
    const std::string problem = DropOverrideCapabilities(Target());
    if (!problem.empty()) return problem;
    const int32_t saved = m_table.Save(Target().c_str());
    const std::string failed = Outcome(saved) + Because(m_table.SaveFailure().problem);
    const std::string bits = "; the bits are " + std::to_string(PermissionBits(Target()));
    if (chmod(Target().c_str(), 0644) != 0) return Failure("chmod");
    return failed + bits + "; then " + Outcome(m_table.Save(Target().c_str()));
  });
  ExpectReport(report, Unchanged() + Because(FileProblem::kFileReadOnly) + "; the bits are " +
                           std::to_string(0444) + "; then " + Saved());
}

struct ReadOnlyDirectoryCase : NamedCase {
  int fileBits;  // -1: no file yet
  std::string outcome;
};

class SaveInAReadOnlyDirectory : public SaveFault,
                                 public testing::WithParamInterface<ReadOnlyDirectoryCase> {};

// A directory that takes no new file still holds a file that may be written: that one is
// written in place, with the copy of its old contents in the user's cache directory, which
// is empty again afterwards. The copy is looked for there while the file is written.
TEST_P(SaveInAReadOnlyDirectory, WritesAWritableFileInPlace) {
  if (GetParam().fileBits >= 0) {
    WriteFileBytes(Target(), kOldBytes);
    ASSERT_EQ(chmod(Target().c_str(), static_cast<mode_t>(GetParam().fileBits)), 0);
  }
  struct stat before {};
  stat(Target().c_str(), &before);
  ASSERT_EQ(chmod(m_directory.path().c_str(), 0555), 0);
  const std::string report = RunInChild([&]() -> std::string {
    const std::string problem = DropOverrideCapabilities(m_directory.File("probe"));
    if (!problem.empty()) return problem;
    std::string copies = "none";
    CallFault look(FaultyCall::kFtruncate, 1, [&] { copies = CacheCopies(); });
    return FaultThenRecovery(m_directory.path(),
                             [&]() -> std::string {
                               const bool writable =
                                   GetParam().fileBits < 0 || chmod(Target().c_str(), 0644) == 0;
                               return writable && chmod(m_directory.path().c_str(), 0755) == 0
                                          ? ""
                                          : Failure("chmod");
                             }) +
           "; the copy was " + copies + "; the cache holds " + CacheCopies();
  });
  char copyName[96];
  std::snprintf(copyName, sizeof(copyName), "tarnel-old-contents-%llx-%llx-*",
                static_cast<unsigned long long>(before.st_dev),
                static_cast<unsigned long long>(before.st_ino));
  std::string expected = GetParam().outcome;
  if (const size_t copy = expected.find("COPY"); copy != std::string::npos) {
    expected.replace(copy, 4, copyName);
  }
  ExpectReport(report, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kernel, SaveInAReadOnlyDirectory,
    testing::Values(
        ReadOnlyDirectoryCase{
            "WritableFile", 0644,
            Saved() + "; then " + Saved() + "; the copy was COPY; the cache holds "},
        ReadOnlyDirectoryCase{"ReadOnlyFile", 0444,
                              Unchanged() + Because(FileProblem::kFileReadOnly) + "; then " +
                                  Saved() + "; the copy was none; the cache holds "},
        ReadOnlyDirectoryCase{"NoFile", -1,
                              "Save gave 0; the file holds other bytes; the directory holds " +
                                  Because(FileProblem::kDirectoryNotWritable) + "; then " +
                                  Saved() + "; the copy was none; the cache holds "}),
    CaseName());

struct ImmutableCase : NamedCase {
  bool directory;  // the directory is immutable, otherwise the target
  std::string firstSave;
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
  EXPECT_EQ(outcome, GetParam().firstSave + "; then " + Saved());
}

// A file in an immutable directory may still be written: in place, its copy in the cache.
INSTANTIATE_TEST_SUITE_P(Kernel, SaveToAnImmutable,
                         testing::Values(ImmutableCase{"Target", false,
                                                       Unchanged() +
                                                           Because(FileProblem::kFileReadOnly)},
                                         ImmutableCase{"Directory", true, Saved()}),
                         CaseName());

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
  ExpectReport(report, Unchanged("filler userdef.txt") + Because(FileProblem::kDiskFull) +
                           "; then " + Saved());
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
  ExpectReport(report, Unchanged() + Because(FileProblem::kFileTooLarge) + "; then " + Saved());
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
  ExpectReport(report,
               Unchanged() + Because(FileProblem::kReadOnlyFileSystem) + "; then " + Saved());
}

struct CallFaultCase : NamedCase {
  FaultyCall call;
  int nth;  // which call of it in one Save fails
  int error;
  std::string outcome;
  bool unnamedFiles = true;  // whether the file system is to offer files without a name
};

class SaveWhenACallFails : public SaveFault, public testing::WithParamInterface<CallFaultCase> {};

TEST_P(SaveWhenACallFails, ReportsIt) {
  WriteFileBytes(Target(), kOldBytes);
  std::string outcome;
  {
    std::optional<CallFault> noUnnamedFiles;
    if (!GetParam().unnamedFiles) {
      noUnnamedFiles.emplace(FaultyCall::kUnnamedOpen, 1, EOPNOTSUPP, true);
    }
    CallFault fault(GetParam().call, GetParam().nth, GetParam().error);
    const int32_t saved = m_table.Save(Target().c_str());
    outcome = Outcome(saved) + Because(m_table.SaveFailure().problem);
    EXPECT_TRUE(fault.Reached()) << "Save never made the call that was to fail";
  }
  EXPECT_EQ(outcome, GetParam().outcome);
  EXPECT_EQ(Outcome(m_table.Save(Target().c_str())), Saved());
}

INSTANTIATE_TEST_SUITE_P(
    Calls, SaveWhenACallFails,
    testing::Values(
        CallFaultCase{"CreatingTheFile", FaultyCall::kUnnamedOpen, 1, ENOSPC,
                      Unchanged() + Because(FileProblem::kDiskFull)},
        CallFaultCase{"Writing", FaultyCall::kPwrite, 1, ENOSPC,
                      Unchanged() + Because(FileProblem::kDiskFull)},
        CallFaultCase{"SettingTheBits", FaultyCall::kFchmod, 1, EIO,
                      Unchanged() + Because(FileProblem::kInputOutputError)},
        CallFaultCase{"FsyncOfTheFile", FaultyCall::kFsync, 1, EIO,
                      Unchanged() + Because(FileProblem::kInputOutputError)},
        CallFaultCase{"NamingTheFile", FaultyCall::kLinkat, 1, EIO,
                      Unchanged() + Because(FileProblem::kInputOutputError)},
        CallFaultCase{"Rename", FaultyCall::kRenameat, 1, EXDEV,
                      Unchanged() + Because(FileProblem::kOther)},
        CallFaultCase{"NamedFileWriting", FaultyCall::kPwrite, 1, ENOSPC,
                      Unchanged() + Because(FileProblem::kDiskFull), false},
        CallFaultCase{"NamedFileRename", FaultyCall::kRenameat, 1, EXDEV,
                      Unchanged() + Because(FileProblem::kOther), false},
        // The rename has happened: the new file is whole, but it is not known to be on disk.
        CallFaultCase{"FsyncOfTheDirectory", FaultyCall::kFsync, 2, EIO,
                      "Save gave 0; the file holds the new bytes; the directory holds userdef.txt" +
                          Because(FileProblem::kInputOutputError)}),
    CaseName());

// A file with a second name is written in place, after a synced copy of its old contents.
class SaveInPlace : public SaveFault {
 protected:
  void SetUp() override {
    SaveFault::SetUp();
    WriteFileBytes(Target(), kOldBytes);
    ASSERT_EQ(link(Target().c_str(), SecondName().c_str()), 0);
  }

  std::string SecondName() const { return m_directory.File("second.txt"); }

  // The outcome, and what the second name holds.
  std::string InPlaceOutcome(int32_t saved) const {
    return Outcome(saved) + "; the second name holds " + Holds(SecondName());
  }
};

struct InPlaceFaultCase : NamedCase {
  FaultyCall call;
  int nth;  // which call of it in one Save fails
  int error;
};

class SaveInPlaceWhenACallFails : public SaveInPlace,
                                  public testing::WithParamInterface<InPlaceFaultCase> {};

TEST_P(SaveInPlaceWhenACallFails, PutsTheOldContentsBack) {
  std::string outcome;
  {
    CallFault fault(GetParam().call, GetParam().nth, GetParam().error);
    outcome = InPlaceOutcome(m_table.Save(Target().c_str()));
    EXPECT_TRUE(fault.Reached()) << "Save never made the call that was to fail";
  }
  EXPECT_EQ(outcome, Unchanged("second.txt userdef.txt") + "; the second name holds the old bytes");
  EXPECT_EQ(m_table.OldContentsCopyPath(), "");
  EXPECT_EQ(InPlaceOutcome(m_table.Save(Target().c_str())),
            Saved("second.txt userdef.txt") + "; the second name holds the new bytes");
}

// The copy is written with one pwrite, the new contents with two.
INSTANTIATE_TEST_SUITE_P(
    Calls, SaveInPlaceWhenACallFails,
    testing::Values(InPlaceFaultCase{"CreatingTheCopy", FaultyCall::kUnnamedOpen, 1, ENOSPC},
                    InPlaceFaultCase{"ReadingTheOldContents", FaultyCall::kPread, 1, EIO},
                    InPlaceFaultCase{"WritingTheCopy", FaultyCall::kPwrite, 1, ENOSPC},
                    InPlaceFaultCase{"FsyncOfTheCopy", FaultyCall::kFsync, 1, EIO},
                    InPlaceFaultCase{"NamingTheCopy", FaultyCall::kLinkat, 1, EIO},
                    InPlaceFaultCase{"FsyncOfTheDirectory", FaultyCall::kFsync, 2, EIO},
                    InPlaceFaultCase{"Truncating", FaultyCall::kFtruncate, 1, EIO},
                    InPlaceFaultCase{"WritingTheNewContents", FaultyCall::kPwrite, 2, ENOSPC},
                    InPlaceFaultCase{"FlushingTheNewContents", FaultyCall::kPwrite, 3, ENOSPC},
                    // After the copy's note and the cache directory.
                    InPlaceFaultCase{"FsyncOfTheNewContents", FaultyCall::kFsync, 5, EIO}),
    CaseName());

struct RestoreFaultCase : NamedCase {
  FaultyCall call;
  int nth;  // this call of it and every later one in the Save fail
  const char* fileHolds;
};

class SaveInPlaceWhenRestoringFails : public SaveInPlace,
                                      public testing::WithParamInterface<RestoreFaultCase> {};

// The copy is then all the user has of the old contents: it stays, and Save says where.
TEST_P(SaveInPlaceWhenRestoringFails, KeepsTheCopyAndSaysWhere) {
  std::string outcome;
  {
    CallFault fault(GetParam().call, GetParam().nth, EIO, true);
    outcome = Outcome(m_table.Save(Target().c_str()));
  }
  const std::string keptCopy = m_table.OldContentsCopyPath();
  EXPECT_EQ(outcome, OfTarget(std::string("Save gave 0; the file holds ") + GetParam().fileHolds +
                              "; the directory holds second.txt COPY userdef.txt"));
  EXPECT_EQ(keptCopy.rfind(m_directory.File("tarnel-old-contents-"), 0), 0u) << keptCopy;
  EXPECT_EQ(ReadFileBytes(keptCopy), kOldBytes);
  // The next Save leaves the copy to the user.
  EXPECT_EQ(Outcome(m_table.Save(Target().c_str())),
            OfTarget(Saved("second.txt COPY userdef.txt")));
  EXPECT_EQ(m_table.OldContentsCopyPath(), "");
  EXPECT_EQ(ReadFileBytes(keptCopy), kOldBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, SaveInPlaceWhenRestoringFails,
    testing::Values(
        RestoreFaultCase{"Truncating", FaultyCall::kFtruncate, 1, "the old bytes"},
        RestoreFaultCase{"WritingTheNewContents", FaultyCall::kPwrite, 2, "other bytes"},
        // Put back but not known to be on disk, so the copy is kept as well.
        RestoreFaultCase{"FsyncOfTheNewContents", FaultyCall::kFsync, 5, "the old bytes"}),
    CaseName());

struct KillCase : NamedCase {
  bool unnamedFiles;  // whether the file system is to offer files without a name
  bool secondLink;    // the file has a second name, so Save writes it in place
  FaultyCall call;    // the Save is killed just before its first call of this
  int nth;
  const char* leftByTheKill;  // the names in the directory after the kill
  const char* leftByTheNextSave;
};

class SaveKilled : public SaveFault, public testing::WithParamInterface<KillCase> {};

TEST_P(SaveKilled, LeavesNothingThatTheNextSaveKeeps) {
  WriteFileBytes(Target(), kOldBytes);
  if (GetParam().secondLink) {
    ASSERT_EQ(link(Target().c_str(), m_directory.File("second.txt").c_str()), 0);
  }
  const std::string ending = SaveInChild(m_table, Target(), [this](auto& faults) {
    if (!GetParam().unnamedFiles) {
      faults.push_back(std::make_unique<CallFault>(FaultyCall::kUnnamedOpen, 1, EOPNOTSUPP, true));
    }
    faults.push_back(
        std::make_unique<CallFault>(GetParam().call, GetParam().nth, [] { raise(SIGKILL); }));
  });
  ASSERT_EQ(ending, "killed");
  EXPECT_EQ(NamesIn(m_directory.path()), OfTarget(GetParam().leftByTheKill));
  EXPECT_EQ(Outcome(m_table.Save(Target().c_str())), OfTarget(Saved(GetParam().leftByTheNextSave)));
}

INSTANTIATE_TEST_SUITE_P(
    Kernel, SaveKilled,
    testing::Values(KillCase{"UnnamedFileWhileWriting", true, false, FaultyCall::kPwrite, 1,
                             "userdef.txt", "userdef.txt"},
                    KillCase{"UnnamedFileJustBeforeTheRename", true, false, FaultyCall::kRenameat,
                             1, ".tarnel-save-* userdef.txt", "userdef.txt"},
                    KillCase{"NamedFileWhileWriting", false, false, FaultyCall::kPwrite, 1,
                             ".tarnel-save-* userdef.txt", "userdef.txt"},
                    KillCase{"NamedFileJustBeforeTheRename", false, false, FaultyCall::kRenameat, 1,
                             ".tarnel-save-* userdef.txt", "userdef.txt"},
                    // The file holds only part of the new contents: the copy of the old ones stays.
                    KillCase{"InPlaceWhileWriting", true, true, FaultyCall::kPwrite, 3,
                             "second.txt COPY userdef.txt", "second.txt COPY userdef.txt"}),
    CaseName());

// Runs a Save of `table` to `target` in a forked child that stops at its first fsync, with
// its new file written and its lock held, and waits there until Resume; with `namedFiles`
// the new file has a name from its start.
class PausedSave {
 public:
  PausedSave(CPhraseTable& table, const std::string& target, bool namedFiles) {
    if (pipe(m_ready) != 0 || pipe(m_go) != 0) return;
    m_child = fork();
    if (m_child != 0) return;
    std::optional<CallFault> noUnnamedFiles;
    if (namedFiles) noUnnamedFiles.emplace(FaultyCall::kUnnamedOpen, 1, EOPNOTSUPP, true);
    CallFault pause(FaultyCall::kFsync, 1, [this] {
      char signal = 'r';
      if (write(m_ready[1], &signal, 1) != 1 || read(m_go[0], &signal, 1) != 1) _exit(2);
    });
    _exit(table.Save(target.c_str()) == 1 ? 0 : 1);
  }
  ~PausedSave() {
    for (const int descriptor : {m_ready[0], m_ready[1], m_go[0], m_go[1]}) close(descriptor);
  }

  // Whether the child reached its pause.
  bool Paused() {
    char signal = 0;
    return m_child > 0 && read(m_ready[0], &signal, 1) == 1;
  }
  // Lets the child go on and tells whether its Save gave 1.
  bool Resume() {
    char signal = 'g';
    int status = 0;
    return write(m_go[1], &signal, 1) == 1 && waitpid(m_child, &status, 0) == m_child &&
           WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  int m_ready[2] = {-1, -1};
  int m_go[2] = {-1, -1};
  pid_t m_child = -1;
};

// What a killed Save left is removed; the temporary file of a Save that runs is not.
TEST_F(SaveFault, RunningSavesTemporaryFileIsLeftAlone) {
  WriteFileBytes(Target(), kOldBytes);
  PausedSave first(m_table, Target(), true);
  ASSERT_TRUE(first.Paused());
  const int directory = open(m_directory.path().c_str(), O_RDONLY | O_DIRECTORY);
  CTemporaryFile::RemoveStale(directory);
  close(directory);
  EXPECT_EQ(NamesIn(m_directory.path()), ".tarnel-save-* userdef.txt");
  EXPECT_TRUE(first.Resume()) << "the first Save failed";
  EXPECT_EQ(Outcome(1), Saved());
}

// Two Saves of the same file at once, each meant to replace only the file it read, as the
// editor and the command line save. The second waits for the first one's lock and then finds
// the file changed: it writes nothing, and once told to, replaces what the first one wrote.
// Without the lock both would give 1 and the first one's rename would drop the second's change.
TEST_F(SaveFault, SecondOfTwoConcurrentSavesFindsTheFileChanged) {
  for (const bool namedFiles : {false, true}) {
    SCOPED_TRACE(namedFiles ? "named temporary files" : "unnamed temporary files");
    WriteFileBytes(Target(), kOldBytes);
    CPhraseTable first;
    CPhraseTable second;
    ASSERT_EQ(first.Load(Target().c_str()), 2);
    ASSERT_EQ(second.Load(Target().c_str()), 2);
    ASSERT_GE(first.Add("first", "1"), 0);
    ASSERT_GE(second.Add("second", "2"), 0);
    PausedSave paused(first, Target(), namedFiles);
    ASSERT_TRUE(paused.Paused());
    int32_t secondSaved = -1;
    std::thread secondSave(
        [&] { secondSaved = second.SaveOver(Target().c_str(), second.m_fileIdentity); });
    const bool firstSaved = paused.Resume();
    secondSave.join();
    EXPECT_TRUE(firstSaved);
    EXPECT_EQ(secondSaved, 0);
    EXPECT_EQ(second.SaveFailure().problem, FileProblem::kChangedByAnotherProgram);
    EXPECT_EQ(ReadFileBytes(Target()), "first = 1\r\n" + kOldBytes);
    // Told to replace the first one's file, the second Save does.
    ASSERT_EQ(second.SaveOver(Target().c_str(), FileIdentity::OfPath(Target().c_str())), 1);
    EXPECT_EQ(ReadFileBytes(Target()), kOldBytes + "second = 2\r\n");
    EXPECT_EQ(NamesIn(m_directory.path()), "userdef.txt");
  }
}

struct MovedDirectoryCase : NamedCase {
  bool unnamedFiles;
  bool secondLink;
};

class SaveWhileTheDirectoryMoves : public SaveFault,
                                   public testing::WithParamInterface<MovedDirectoryCase> {};

// The directory is renamed just before the first fsync; every later step still reaches it.
TEST_P(SaveWhileTheDirectoryMoves, FinishesInItsNewPlace) {
  const std::string before = m_directory.File("before");
  const std::string after = m_directory.File("after");
  ASSERT_EQ(mkdir(before.c_str(), 0755), 0);
  WriteFileBytes(before + "/userdef.txt", kOldBytes);
  if (GetParam().secondLink) {
    ASSERT_EQ(link((before + "/userdef.txt").c_str(), (before + "/second.txt").c_str()), 0);
  }
  int32_t saved = 0;
  {
    std::optional<CallFault> noUnnamedFiles;
    if (!GetParam().unnamedFiles) {
      noUnnamedFiles.emplace(FaultyCall::kUnnamedOpen, 1, EOPNOTSUPP, true);
    }
    CallFault move(FaultyCall::kFsync, 1, [&] { rename(before.c_str(), after.c_str()); });
    saved = m_table.Save((before + "/userdef.txt").c_str());
    EXPECT_TRUE(move.Reached());
  }
  EXPECT_EQ(ListDirectory(m_directory.path()), std::vector<std::string>{"after"});
  EXPECT_EQ(OutcomeIn(saved, after),
            Saved(GetParam().secondLink ? "second.txt userdef.txt" : "userdef.txt"));
}

INSTANTIATE_TEST_SUITE_P(Kernel, SaveWhileTheDirectoryMoves,
                         testing::Values(MovedDirectoryCase{"UnnamedFile", true, false},
                                         MovedDirectoryCase{"NamedFile", false, false},
                                         MovedDirectoryCase{"InPlace", true, true}),
                         CaseName());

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
