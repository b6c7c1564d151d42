// The copies of old contents that an in-place Save left on Windows: found for their own file
// only, beside it or through the note in the user's cache that leads every name of the file to
// a copy beside another, unless a running Save holds them; put back into the file on request.
#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "killed_save.h"
#include "phrases/unfinished_save.h"
#include "phrases/windows/wide_text.h"
#include "save_fixture.h"
#include "tests/named_case.h"

namespace {

constexpr char kWineLimitation[] = "Wine limitation: ";

std::wstring Wide(const std::string& path) {
  return WidePath(path.c_str());
}

bool SetWriteTime(const std::string& path, DWORD highPart) {
  FILETIME time = {};
  time.dwHighDateTime = highPart;
  const HANDLE file =
      CreateFileW(Wide(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool set = SetFileTime(file, nullptr, nullptr, &time);
  CloseHandle(file);
  return set;
}

class WindowsUnfinishedSaveTest : public SaveTest {
 protected:
  std::string Copy(const char* digits) const {
    return m_directory.File(CopyNameOf(Target(), digits));
  }

  // The old file with a second name in another directory, and a Save through that name cut
  // short midway; the copy stands there, beside the other name, and not beside Target().
  void KillSaveThroughANameElsewhere() {
    WriteFileBytes(Target(), kOldBytes);
    ASSERT_TRUE(CreateHardLinkW(Wide(Elsewhere()).c_str(), Wide(Target()).c_str(), nullptr));
    ASSERT_EQ(KillSaveWhileWritingInPlace(Elsewhere()), "killed");
    ASSERT_EQ(ReadFileBytes(Target()).size(), 1u << 20) << "cut after its first mebibyte";
    // The new contents' temporary file stays too, until the next Save.
    ASSERT_EQ(NamesIn(m_elsewhere.path()), OfTarget(".tarnel-save-* COPY userdef.txt"));
    ASSERT_EQ(NamesIn(m_directory.path()), "userdef.txt");
  }
  std::string Elsewhere() const { return m_elsewhere.File("userdef.txt"); }
  // The path of the one copy beside Elsewhere().
  std::string CopyElsewhere() const {
    for (const std::string& name : ListDirectory(m_elsewhere.path())) {
      if (name.rfind("tarnel-old-contents-", 0) == 0) return m_elsewhere.File(name);
    }
    return "no copy";
  }
  // The path of the one note of a copy in the user's cache.
  std::string NoteInCache() const {
    for (const std::string& name : ListDirectory(CacheDirectory())) {
      if (name.rfind("tarnel-copy-note-", 0) == 0) return CacheDirectory() + "/" + name;
    }
    return "no note";
  }

  TemporaryDirectory m_elsewhere;
};

TEST_F(WindowsUnfinishedSaveTest, CopiesAreFoundAndPutBack) {
  WriteFileBytes(Target(), "half of the new");
  const std::string older = Copy("0000000000000001");
  const std::string newer = Copy("0000000000000002");
  WriteFileBytes(older, "older = 1\r\n");
  WriteFileBytes(newer, "old = 1\r\n");
  ASSERT_TRUE(SetWriteTime(older, 0x01C00000));
  // Neither a name of no copy nor another phrase file's copy beside it is this file's.
  WriteFileBytes(Copy("notacopy"), "x");
  const std::string other = m_directory.File("other.txt");
  WriteFileBytes(other, "other = 1\r\n");
  WriteFileBytes(m_directory.File(CopyNameOf(other, "0123456789abcdef")), "other's old");

  const std::vector<UnfinishedSaveCopy> copies = FindUnfinishedSaveCopies(Target().c_str());
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_NE(copies[0].path.find("0000000000000002"), std::string::npos) << "newest first";
  EXPECT_EQ(copies[0].size, 9);
  EXPECT_EQ(FindUnfinishedSaveCopies(other.c_str()).size(), 1u);

  EXPECT_EQ(RestoreUnfinishedSaveCopy(Target().c_str(), copies[0].path), FileFailure{});
  EXPECT_EQ(ReadFileBytes(Target()), "old = 1\r\n");
  EXPECT_EQ(ReadFileBytes(newer), "<missing>") << "the copy goes once its contents are back";
  EXPECT_EQ(RestoreUnfinishedSaveCopy(Target().c_str(), copies[0].path).problem,
            FileProblem::kChangedByAnotherProgram)
      << "a copy that is gone";
}

// A running Save holds its copy open without sharing: that copy is no leftover.
TEST_F(WindowsUnfinishedSaveTest, ACopyHeldOpenIsNone) {
  WriteFileBytes(Target(), "abc = 1\r\n");
  const std::string copy = Copy("00000000000000aa");
  WriteFileBytes(copy, "old = 1\r\n");
  const HANDLE holder =
      CreateFileW(Wide(copy).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(FindUnfinishedSaveCopies(Target().c_str()).empty());
  EXPECT_EQ(RestoreUnfinishedSaveCopy(Target().c_str(), copy).problem,
            FileProblem::kChangedByAnotherProgram);
  CloseHandle(holder);
  EXPECT_EQ(FindUnfinishedSaveCopies(Target().c_str()).size(), 1u);
  EXPECT_TRUE(FindUnfinishedSaveCopies(m_directory.File("none.txt").c_str()).empty());
}

// A Save into a directory that takes no new file keeps its copy in the user's cache; a copy
// left there is found and put back the same way.
TEST_F(WindowsUnfinishedSaveTest, ACopyInTheUsersCacheIsFound) {
  WriteFileBytes(Target(), "cut = 1\r\n");
  ASSERT_TRUE(std::filesystem::create_directories(CacheDirectory()));
  const std::string copy = CacheDirectory() + "/" + CopyNameOf(Target(), "0123456789abcdef");
  WriteFileBytes(copy, kOldBytes);
  const std::vector<UnfinishedSaveCopy> copies = FindUnfinishedSaveCopies(Target().c_str());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].size, static_cast<int64_t>(kOldBytes.size()));
  EXPECT_EQ(RestoreUnfinishedSaveCopy(Target().c_str(), copies[0].path), FileFailure{});
  EXPECT_EQ(ReadFileBytes(Target()), kOldBytes);
  EXPECT_EQ(CacheCopies(), "");
}

// A Save through a name in another directory leaves its copy there, which a Load through this
// name would not look at; a note in the user's cache leads it there, until the copy is gone.
TEST_F(WindowsUnfinishedSaveTest, ACopyBesideANameInAnotherDirectoryIsFoundThroughEveryName) {
  KillSaveThroughANameElsewhere();
  const std::string cut = ReadFileBytes(Target());
  ASSERT_LT(cut.size(), m_newBytes.size());
  ASSERT_EQ(m_newBytes.compare(0, cut.size(), cut), 0) << "the file holds the first bytes only";
  std::string copy;
  for (const std::string& name : {Target(), Elsewhere()}) {
    const std::vector<UnfinishedSaveCopy> found = FindUnfinishedSaveCopies(name.c_str());
    ASSERT_EQ(found.size(), 1u) << name;
    EXPECT_EQ(found[0].size, static_cast<int64_t>(kOldBytes.size())) << name;
    EXPECT_NE(found[0].path.find(CopyNameOf(Target(), "")), std::string::npos) << found[0].path;
    copy = found[0].path;
  }

  EXPECT_EQ(RestoreUnfinishedSaveCopy(Target().c_str(), copy), FileFailure{});
  EXPECT_EQ(ReadFileBytes(Elsewhere()), kOldBytes) << "put back in place, for every name";
  EXPECT_EQ(NamesIn(m_elsewhere.path()), ".tarnel-save-* userdef.txt");
  EXPECT_EQ(CacheCopies(), "") << "the note goes with its copy";
  EXPECT_TRUE(FindUnfinishedSaveCopies(Target().c_str()).empty());
  // A Save that finishes leaves no note behind either.
  ASSERT_EQ(m_table.Save(Elsewhere().c_str()), 1);
  EXPECT_EQ(CacheCopies(), "");
  EXPECT_EQ(NamesIn(m_elsewhere.path()), "userdef.txt");
  EXPECT_EQ(ReadFileBytes(Target()), m_newBytes);
}

// Makes another user, here the built-in Users group, the owner of `path`: "" when it is so,
// otherwise why not.
std::string GiveToOthers(const std::string& path, bool directory = false) {
  const HANDLE file =
      CreateFileW(Wide(path).c_str(), WRITE_OWNER | READ_CONTROL, 0, nullptr, OPEN_EXISTING,
                  directory ? FILE_FLAG_BACKUP_SEMANTICS : 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "cannot open " + path;
  SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
  PSID users = nullptr;
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  std::string report;
  if (!AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS,
                                0, 0, 0, 0, 0, 0, &users) ||
      SetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, users, nullptr, nullptr,
                      nullptr) != ERROR_SUCCESS) {
    report = "cannot give " + path + " to the Users group";
  } else if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                             nullptr, nullptr, &descriptor) != ERROR_SUCCESS ||
             !EqualSid(owner, users)) {
    report = std::string(kWineLimitation) +
             "Wine takes a file's owner from the Linux file's and keeps none that SetSecurityInfo "
             "gives, so only Windows itself can show that a note, copy or cache folder of "
             "another user counts for nothing";
  }
  LocalFree(descriptor);
  FreeSid(users);
  CloseHandle(file);
  return report;
}

struct PlantedNoteCase : NamedCase {
  // Changes what the cut Save left, given the note's and the copy's paths and the cache
  // directory's: "" when it did, otherwise why not.
  std::function<std::string(const std::string& note, const std::string& copy,
                            const std::string& cache)>
      plant;
};

class WindowsUnfinishedSaveNotes : public WindowsUnfinishedSaveTest,
                                   public testing::WithParamInterface<PlantedNoteCase> {};

// A note leads a Load to bytes that a restore writes into the phrase file: only a note and a
// copy that the user alone can have made count, in a cache folder of the user's own.
TEST_P(WindowsUnfinishedSaveNotes, ThatAnotherUserCouldHaveMadeLeadNowhere) {
  KillSaveThroughANameElsewhere();
  ASSERT_EQ(FindUnfinishedSaveCopies(Target().c_str()).size(), 1u) << "found before the change";
  const std::string planted = GetParam().plant(NoteInCache(), CopyElsewhere(), CacheDirectory());
  if (planted.rfind(kWineLimitation, 0) == 0) GTEST_SKIP() << planted;
  ASSERT_EQ(planted, "");
  EXPECT_TRUE(FindUnfinishedSaveCopies(Target().c_str()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Planted, WindowsUnfinishedSaveNotes,
    testing::Values(
        // The note's own name says which copy it is for.
        PlantedNoteCase{"NoteNamesAnotherFile",
                        [](const std::string& note, const std::string& copy, auto&) {
                          const std::string other =
                              copy.substr(0, copy.rfind('/')) + "/userdef.txt";
                          WriteFileBytes(note, other);
                          return ReadFileBytes(note) == other ? "" : "cannot write " + note;
                        }},
        PlantedNoteCase{"NoteIsAFolder",
                        [](const std::string& note, auto&, auto&) {
                          return DeleteFileW(Wide(note).c_str()) &&
                                         CreateDirectoryW(Wide(note).c_str(), nullptr)
                                     ? ""
                                     : "cannot make a folder of " + note;
                        }},
        PlantedNoteCase{"NoteOfAnotherUser",
                        [](const std::string& note, auto&, auto&) { return GiveToOthers(note); }},
        PlantedNoteCase{"CopyOfAnotherUser",
                        [](auto&, const std::string& copy, auto&) { return GiveToOthers(copy); }},
        PlantedNoteCase{
            "CacheOfAnotherUser",
            [](auto&, auto&, const std::string& cache) { return GiveToOthers(cache, true); }}),
    CaseName());

}  // namespace
