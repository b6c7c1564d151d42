// The copies of old contents that an in-place Save leaves when it is killed: found for their
// own file only, not while their Save runs, and put back in place.
#include "phrases/unfinished_save.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <string>

#include "save_fixture.h"
#include "save_in_child.h"
#include "test_files.h"
#include "tests/named_case.h"

namespace {

class UnfinishedSave : public SaveTest {
 protected:
  // The old file, with a second name so that Save writes it in place; its Save killed midway.
  void KillSaveOfFileWithTwoNames() {
    WriteFileBytes(Target(), kOldBytes);
    ASSERT_EQ(link(Target().c_str(), Second().c_str()), 0);
    ASSERT_EQ(KillSaveWhileWritingInPlace(m_table, Target()), "killed");
  }
  std::string Second() const { return m_directory.File("second.txt"); }

  // The old file with a second name in another directory, and a Save through that name
  // killed midway; the copy stands there, beside the other name, and not beside Target().
  void KillSaveThroughANameElsewhere() {
    WriteFileBytes(Target(), kOldBytes);
    ASSERT_EQ(link(Target().c_str(), Elsewhere().c_str()), 0);
    ASSERT_EQ(KillSaveWhileWritingInPlace(m_table, Elsewhere()), "killed");
    ASSERT_EQ(NamesIn(m_elsewhere.path()), OfTarget("COPY userdef.txt"));
    ASSERT_EQ(NamesIn(m_directory.path()), "userdef.txt");
  }
  std::string Elsewhere() const { return m_elsewhere.File("userdef.txt"); }
  // The path of the one copy beside Elsewhere(), its directory without links.
  std::string CopyElsewhere() const {
    char directory[PATH_MAX];
    if (realpath(m_elsewhere.path().c_str(), directory) == nullptr) return Failure("realpath");
    for (const std::string& name : ListDirectory(m_elsewhere.path())) {
      if (name != "userdef.txt") return std::string(directory) + "/" + name;
    }
    return "no copy";
  }
  // The path of the one note of a copy in the user's cache.
  std::string NoteInCache() const {
    const std::string directory = m_cache.File("org.tarnel.TarnelDemo");
    for (const std::string& name : ListDirectory(directory)) {
      if (name.rfind("tarnel-copy-note-", 0) == 0) return directory + "/" + name;
    }
    return "no note";
  }

  TemporaryDirectory m_elsewhere;
};

bool RunningAsRoot() {
  return geteuid() == 0;
}

uid_t Nobody() {
  const passwd* nobody = getpwnam("nobody");
  return nobody != nullptr ? nobody->pw_uid : 65534;
}

TEST_F(UnfinishedSave, AKilledSaveIsFoundAndPutBackForEveryName) {
  KillSaveOfFileWithTwoNames();
  const std::string cut = ReadFileBytes(Target());
  ASSERT_LT(cut.size(), m_newBytes.size());
  ASSERT_EQ(m_newBytes.compare(0, cut.size(), cut), 0) << "the file holds the first lines only";
  EXPECT_EQ(NamesIn(m_directory.path()), OfTarget("second.txt COPY userdef.txt"));

  // Through either name, and through a symbolic link, the same copy.
  ASSERT_EQ(symlink("userdef.txt", m_directory.File("link.txt").c_str()), 0);
  const std::vector<UnfinishedSaveCopy> copies = FindUnfinishedSaveCopies(Target().c_str());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].path.rfind(m_directory.File(CopyNameOf(Target(), "")), 0), 0u)
      << copies[0].path;
  EXPECT_EQ(copies[0].size, static_cast<int64_t>(kOldBytes.size()));
  for (const std::string& name : {Second(), m_directory.File("link.txt")}) {
    const std::vector<UnfinishedSaveCopy> found = FindUnfinishedSaveCopies(name.c_str());
    ASSERT_EQ(found.size(), 1u) << name;
    EXPECT_EQ(found[0].path, copies[0].path) << name;
  }

  struct stat before;
  ASSERT_EQ(stat(Target().c_str(), &before), 0);
  EXPECT_EQ(RestoreUnfinishedSaveCopy(Second().c_str(), copies[0].path), FileFailure{});
  EXPECT_EQ(ReadFileBytes(Target()), kOldBytes);
  EXPECT_EQ(ReadFileBytes(Second()), kOldBytes);
  struct stat after;
  ASSERT_EQ(stat(Target().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "put back in place";
  EXPECT_EQ(NamesIn(m_directory.path()), "link.txt second.txt userdef.txt");
  EXPECT_TRUE(FindUnfinishedSaveCopies(Target().c_str()).empty());
  // The copy is gone, so a second restore has nothing to put back.
  EXPECT_EQ(RestoreUnfinishedSaveCopy(Target().c_str(), copies[0].path).problem,
            FileProblem::kChangedByAnotherProgram);
  EXPECT_EQ(ReadFileBytes(Target()), kOldBytes);
}

// A copy is its file's only: one of another phrase file beside it, one whose Save still holds
// its lock, and one that is no regular file are none of the file's.
TEST_F(UnfinishedSave, OnlyTheFilesOwnCopiesWhoseSaveIsOverCount) {
  WriteFileBytes(Target(), kOldBytes);
  const std::string other = m_directory.File("other.txt");
  WriteFileBytes(other, "other = 1\r\n");
  const std::string othersCopy = m_directory.File(CopyNameOf(other, "0123456789abcdef"));
  WriteFileBytes(othersCopy, "other's old contents");
  const std::string running = m_directory.File(CopyNameOf(Target(), "00000000000000aa"));
  WriteFileBytes(running, "a running Save's copy");
  const std::string left = m_directory.File(CopyNameOf(Target(), "00000000000000bb"));
  WriteFileBytes(left, "left behind");
  ASSERT_EQ(mkdir(m_directory.File(CopyNameOf(Target(), "00000000000000cc")).c_str(), 0700), 0);
  WriteFileBytes(m_directory.File(CopyNameOf(Target(), "short")), "no copy's name");
  // The lock a running Save holds on its copy, from another open file.
  const int held = open(running.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  std::vector<UnfinishedSaveCopy> copies = FindUnfinishedSaveCopies(Target().c_str());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].path, left);
  EXPECT_EQ(RestoreUnfinishedSaveCopy(Target().c_str(), running).problem,
            FileProblem::kChangedByAnotherProgram);
  EXPECT_EQ(RestoreUnfinishedSaveCopy(Target().c_str(), othersCopy).problem,
            FileProblem::kChangedByAnotherProgram);
  EXPECT_EQ(ReadFileBytes(Target()), kOldBytes);

  // Once that Save is over, its copy counts too, newest first.
  close(held);
  const timespec earlier[2] = {{0, UTIME_OMIT}, {1'000'000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, left.c_str(), earlier, 0), 0);
  copies = FindUnfinishedSaveCopies(Target().c_str());
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0].path, running);
  EXPECT_EQ(copies[1].path, left);
  EXPECT_EQ(FindUnfinishedSaveCopies(other.c_str()).size(), 1u);
  EXPECT_TRUE(FindUnfinishedSaveCopies(m_directory.File("missing.txt").c_str()).empty());
}

// A Save into a directory that takes no new file keeps its copy in the user's cache; a copy
// left there is found and put back the same way.
TEST_F(UnfinishedSave, ACopyInTheUsersCacheIsFound) {
  WriteFileBytes(Target(), "cut = 1\r\n");
  const std::string directory = m_cache.File("org.tarnel.TarnelDemo");
  ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
  const std::string copy = directory + "/" + CopyNameOf(Target(), "0123456789abcdef");
  WriteFileBytes(copy, kOldBytes);
  const std::vector<UnfinishedSaveCopy> copies = FindUnfinishedSaveCopies(Target().c_str());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].path, copy);
  EXPECT_EQ(RestoreUnfinishedSaveCopy(Target().c_str(), copy), FileFailure{});
  EXPECT_EQ(ReadFileBytes(Target()), kOldBytes);
  EXPECT_EQ(NamesIn(directory), "");
}

// A Save through a name in another directory leaves its copy there, which a Load through this
// name would not look at; a note in the user's cache leads it there, until the copy is gone.
TEST_F(UnfinishedSave, ACopyBesideANameInAnotherDirectoryIsFoundThroughEveryName) {
  KillSaveThroughANameElsewhere();
  const std::string copy = CopyElsewhere();
  for (const std::string& name : {Target(), Elsewhere()}) {
    const std::vector<UnfinishedSaveCopy> found = FindUnfinishedSaveCopies(name.c_str());
    ASSERT_EQ(found.size(), 1u) << name;
    EXPECT_EQ(found[0].size, static_cast<int64_t>(kOldBytes.size())) << name;
  }
  ASSERT_EQ(FindUnfinishedSaveCopies(Target().c_str())[0].path, copy);

  EXPECT_EQ(RestoreUnfinishedSaveCopy(Target().c_str(), copy), FileFailure{});
  EXPECT_EQ(ReadFileBytes(Elsewhere()), kOldBytes);
  EXPECT_EQ(NamesIn(m_elsewhere.path()), "userdef.txt");
  EXPECT_EQ(CacheCopies(), "") << "the note goes with its copy";
  EXPECT_TRUE(FindUnfinishedSaveCopies(Target().c_str()).empty());
  // A Save that finishes leaves no note behind either.
  ASSERT_EQ(m_table.Save(Elsewhere().c_str()), 1);
  EXPECT_EQ(CacheCopies(), "");
  EXPECT_EQ(ReadFileBytes(Target()), m_newBytes);
}

struct PlantedNoteCase : NamedCase {
  bool needsRoot;
  // Changes what the killed Save left, given the note's and the copy's paths and the cache
  // directory's; false when it could not.
  std::function<bool(const std::string& note, const std::string& copy, const std::string& cache)>
      plant;
};

class UnfinishedSaveNotes : public UnfinishedSave,
                            public testing::WithParamInterface<PlantedNoteCase> {};

// A note leads a Load to bytes that a restore writes into the phrase file: only a note and a
// copy that the user alone can have made count, in a cache directory of the user's own.
TEST_P(UnfinishedSaveNotes, ThatAnotherUserCouldHaveMadeLeadNowhere) {
  if (GetParam().needsRoot && !RunningAsRoot()) GTEST_SKIP() << "giving files away needs root";
  KillSaveThroughANameElsewhere();
  ASSERT_EQ(FindUnfinishedSaveCopies(Target().c_str()).size(), 1u) << "found before the change";
  ASSERT_TRUE(
      GetParam().plant(NoteInCache(), CopyElsewhere(), m_cache.File("org.tarnel.TarnelDemo")));
  EXPECT_TRUE(FindUnfinishedSaveCopies(Target().c_str()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Planted, UnfinishedSaveNotes,
    testing::Values(
        PlantedNoteCase{
            "NoteWritableByOthers", false,
            [](const std::string& note, auto&, auto&) { return chmod(note.c_str(), 0622) == 0; }},
        PlantedNoteCase{"NoteIsALink", false,
                        [](const std::string& note, auto&, const std::string& cache) {
                          const std::string real = cache + "/../planted";
                          return rename(note.c_str(), real.c_str()) == 0 &&
                                 symlink(real.c_str(), note.c_str()) == 0;
                        }},
        // The note's own name says which copy it is for.
        PlantedNoteCase{"NoteNamesAnotherFile", false,
                        [](const std::string& note, const std::string& copy, auto&) {
                          const std::string other =
                              copy.substr(0, copy.rfind('/')) + "/userdef.txt";
                          WriteFileBytes(note, other);
                          return ReadFileBytes(note) == other;
                        }},
        PlantedNoteCase{"CopyIsALink", false,
                        [](auto&, const std::string& copy, auto&) {
                          return rename(copy.c_str(), (copy + "-real").c_str()) == 0 &&
                                 symlink((copy + "-real").c_str(), copy.c_str()) == 0;
                        }},
        PlantedNoteCase{"CopyOfAnotherUser", true,
                        [](auto&, const std::string& copy, auto&) {
                          return chown(copy.c_str(), Nobody(), static_cast<gid_t>(-1)) == 0;
                        }},
        PlantedNoteCase{
            "CacheOpenToOthers", false,
            [](auto&, auto&, const std::string& cache) { return chmod(cache.c_str(), 0755) == 0; }},
        PlantedNoteCase{"NoteOfAnotherUser", true,
                        [](const std::string& note, auto&, auto&) {
                          return chown(note.c_str(), Nobody(), static_cast<gid_t>(-1)) == 0;
                        }},
        PlantedNoteCase{"CacheOfAnotherUser", true,
                        [](auto&, auto&, const std::string& cache) {
                          return chown(cache.c_str(), Nobody(), static_cast<gid_t>(-1)) == 0;
                        }}),
    CaseName());

}  // namespace
