// Save on Windows: the new contents replace the file with its attributes, links and names kept;
// what must not or cannot be replaced stays as it was.
#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>

#include <gtest/gtest.h>

#include <string>

#include "phrases/windows/wide_text.h"
#include "save_fixture.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::wstring Wide(const std::string& path) {
  return WidePath(path.c_str());
}

DWORD AttributesOf(const std::string& path) {
  return GetFileAttributesW(Wide(path).c_str());
}

FILETIME CreationTimeOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data);
  return data.ftCreationTime;
}

class WindowsSaveTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    WriteFileBytes(Target(), kOldBytes);
  }

  void TearDown() override {
    // The directory's removal cannot remove what is read-only.
    SetFileAttributesW(Wide(Target()).c_str(), FILE_ATTRIBUTE_NORMAL);
    SaveTest::TearDown();
  }
};

TEST_F(WindowsSaveTest, ANewFileIsMovedIntoPlace) {
  ASSERT_TRUE(DeleteFileW(Wide(Target()).c_str()));
  EXPECT_EQ(Outcome(m_table.Save(Target().c_str())), Saved());
}

// ReplaceFileW gives the new file the old one's attributes and creation time, as it gives it
// the old one's security.
TEST_F(WindowsSaveTest, ReplacementKeepsAttributesAndCreationTime) {
  ASSERT_TRUE(SetFileAttributesW(Wide(Target()).c_str(), FILE_ATTRIBUTE_HIDDEN));
  FILETIME created = {};
  created.dwHighDateTime = 0x01C00000;  // in 2001
  const HANDLE file = CreateFileW(Wide(Target()).c_str(), FILE_WRITE_ATTRIBUTES, kShareAll, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(SetFileTime(file, &created, nullptr, nullptr));
  CloseHandle(file);
  const bool keepsCreationTimes = CreationTimeOf(Target()).dwHighDateTime == created.dwHighDateTime;
  EXPECT_EQ(Outcome(m_table.Save(Target().c_str())), Saved());
  EXPECT_EQ(AttributesOf(Target()) & FILE_ATTRIBUTE_HIDDEN, DWORD{FILE_ATTRIBUTE_HIDDEN});
  if (!keepsCreationTimes) {
    GTEST_SKIP() << "Wine limitation: on a Linux file system Wine keeps no creation time that "
                    "SetFileTime gives, so only Windows itself can show it kept";
  }
  EXPECT_EQ(CreationTimeOf(Target()).dwHighDateTime, created.dwHighDateTime);
}

// The read-only attribute is the user's word that the file must not change.
TEST_F(WindowsSaveTest, AReadOnlyFileIsLeftAsItIs) {
  ASSERT_TRUE(SetFileAttributesW(Wide(Target()).c_str(), FILE_ATTRIBUTE_READONLY));
  const int32_t saved = m_table.Save(Target().c_str());
  EXPECT_EQ(m_table.SaveFailure().problem, FileProblem::kFileReadOnly) << "so the user is told why";
  EXPECT_EQ(Outcome(saved), Unchanged());
  EXPECT_NE(AttributesOf(Target()) & FILE_ATTRIBUTE_READONLY, 0u);
}

// Writing forbidden by the file's security is no read-only file: the user is told that they
// may not write it.
TEST_F(WindowsSaveTest, AFileWhoseSecurityRefusesWritingSaysPermissionDenied) {
  EXPLICIT_ACCESSW deny = {};
  deny.grfAccessPermissions = FILE_WRITE_DATA | FILE_APPEND_DATA;
  deny.grfAccessMode = DENY_ACCESS;
  BuildTrusteeWithNameW(&deny.Trustee, const_cast<wchar_t*>(L"CURRENT_USER"));
  EXPLICIT_ACCESSW allow = deny;
  allow.grfAccessPermissions = GENERIC_ALL;
  allow.grfAccessMode = GRANT_ACCESS;
  const EXPLICIT_ACCESSW entries[] = {deny, allow};
  ACL* acl = nullptr;
  ASSERT_EQ(SetEntriesInAclW(2, const_cast<EXPLICIT_ACCESSW*>(entries), nullptr, &acl),
            DWORD{ERROR_SUCCESS});
  const DWORD set =
      SetNamedSecurityInfoW(const_cast<wchar_t*>(Wide(Target()).c_str()), SE_FILE_OBJECT,
                            DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                            nullptr, nullptr, acl, nullptr);
  LocalFree(acl);
  ASSERT_EQ(set, DWORD{ERROR_SUCCESS});
  const HANDLE probe = CreateFileW(Wide(Target()).c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    GTEST_SKIP() << "Wine limitation: Wine lets this process write a file whose DACL denies the "
                    "user writing, so only Windows itself can show that Save says permission "
                    "denied";
  }
  if ((AttributesOf(Target()) & FILE_ATTRIBUTE_READONLY) != 0) {
    GTEST_SKIP() << "Wine limitation: Wine turns the DACL into the Linux file's permission bits "
                    "and shows a file without write bits as read-only, so only Windows itself "
                    "can show that Save says permission denied";
  }
  const int32_t saved = m_table.Save(Target().c_str());
  EXPECT_EQ(m_table.SaveFailure().problem, FileProblem::kPermissionDenied);
  EXPECT_EQ(Outcome(saved), Unchanged());
}

// Replacing one name of a file with several would leave the others with the old text: such a
// file is written in place, and the copy of its old contents goes once the new ones are in.
TEST_F(WindowsSaveTest, AHardLinkSeesTheNewContents) {
  const std::string other = m_directory.File("other.txt");
  ASSERT_TRUE(CreateHardLinkW(Wide(other).c_str(), Wide(Target()).c_str(), nullptr));
  EXPECT_EQ(Outcome(m_table.Save(Target().c_str())), Saved("other.txt userdef.txt"));
  EXPECT_EQ(Holds(other), "the new bytes");
}

// The link stays a link, and the file it names gets the new contents.
TEST_F(WindowsSaveTest, ASymbolicLinkIsKept) {
  const std::string real = m_directory.File("real.txt");
  ASSERT_TRUE(MoveFileW(Wide(Target()).c_str(), Wide(real).c_str()));
  if (!CreateSymbolicLinkW(Wide(Target()).c_str(), L"real.txt",
                           SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
    GTEST_SKIP() << "this system lets this process make no symbolic link (error " << GetLastError()
                 << "): Developer Mode or the privilege is needed";
  }
  if (AttributesOf(Target()) == INVALID_FILE_ATTRIBUTES) {
    GTEST_SKIP() << "Wine limitation: Wine 8's CreateSymbolicLinkW reports success but makes no "
                    "link, so only Windows itself can show a link kept";
  }
  EXPECT_EQ(m_table.Save(Target().c_str()), 1);
  EXPECT_NE(AttributesOf(Target()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u) << "still a link";
  EXPECT_EQ(Holds(real), "the new bytes");
  EXPECT_EQ(NamesIn(m_directory.path()), "real.txt userdef.txt");
}

// A program that holds the file open without letting others rename or remove it keeps the
// replacement out: the old contents stay, and nothing is left beside them.
TEST_F(WindowsSaveTest, AFileHeldOpenWithoutDeleteSharingStaysAsItWas) {
  const HANDLE holder =
      CreateFileW(Wide(Target()).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  const std::string held = Outcome(m_table.Save(Target().c_str()));
  CloseHandle(holder);
  EXPECT_EQ(held, Unchanged());
  EXPECT_EQ(Outcome(m_table.Save(Target().c_str())), Saved()) << "once the file is let go";
}

// What is no file to replace is refused before anything is written.
TEST_F(WindowsSaveTest, WhatCannotBeReplacedIsRefusedFirst) {
  for (const char* name : {"NUL", "con.txt", "COM1"}) {
    EXPECT_EQ(m_table.Save(m_directory.File(name).c_str()), 0) << name;
  }
  ASSERT_TRUE(CreateDirectoryW(Wide(m_directory.File("folder")).c_str(), nullptr));
  EXPECT_EQ(m_table.Save(m_directory.File("folder").c_str()), 0);
  EXPECT_EQ(m_table.Save(m_directory.File("missing/userdef.txt").c_str()), 0);
  EXPECT_EQ(NamesIn(m_directory.path()), "folder userdef.txt");
  EXPECT_EQ(Holds(Target()), "the old bytes");
}

// A temporary file that a crashed Save left goes with the next Save; one that a running Save
// holds open stays.
TEST_F(WindowsSaveTest, StaleTemporaryFilesAreRemoved) {
  const std::string stale = m_directory.File(".tarnel-save-0123456789abcdef");
  const std::string held = m_directory.File(".tarnel-save-fedcba9876543210");
  WriteFileBytes(stale, "left by a crash");
  WriteFileBytes(held, "being written");
  const HANDLE holder =
      CreateFileW(Wide(held).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Outcome(m_table.Save(Target().c_str())), Saved(".tarnel-save-* userdef.txt"));
  CloseHandle(holder);
  EXPECT_EQ(ReadFileBytes(held), "being written");
}

}  // namespace
