// A Save killed while it wrote the phrase file in place: every command tells of the copy it
// left, check finds it a problem, a change asks first, and restore puts it back.
#include <filesystem>
#include <string>

#include "phrases/phrase_table.h"
#include "table_contents.h"
#include "tool_run.h"
#ifdef _WIN32
#include "windows/killed_save.h"
#else
#include "save_in_child.h"
#endif

namespace {

const std::string kOld = "old = 1\r\nolder = 2\r\n";

// A Save of the 70,000 generated entries through `name`, killed while it writes in place.
std::string KillSaveOfGeneratedEntries(const std::string& name) {
#ifdef _WIN32
  // In a process of its own, which makes the same entries.
  return KillSaveWhileWritingInPlace(name);
#else
  CPhraseTable table;
  AddGenerated(table, 70000);
  return KillSaveWhileWritingInPlace(table, name);
#endif
}

// The path of the one copy of old contents in the directory, as `shownAs` and its name.
std::string OnlyCopyIn(const std::string& directory, const std::string& shownAs) {
  std::string copy;
  for (const std::string& name : ListDirectory(directory)) {
    if (name.rfind("tarnel-old-contents-", 0) == 0)
      copy = copy.empty() ? shownAs + name : "several";
  }
  return copy;
}

// The file has a second name, beside it or in another directory; the Save killed is one
// through that name, and the commands are given the first.
class UnfinishedSaveTest : public ToolTestWithCache, public testing::WithParamInterface<bool> {
 protected:
  bool InAnotherDirectory() const { return GetParam(); }
  std::string SecondDirectory() const {
    return InAnotherDirectory() ? m_elsewhere.path() : m_directory.path();
  }
  // The second name's directory as the commands show a path in it: as given beside the
  // first name, in full elsewhere (and always in full on Windows).
  std::string SecondDirectoryShown() const {
    if (!InAnotherDirectory() && !kOnWindows) return "./";
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::canonical(SecondDirectory(), error);
    return error ? "?" : (directory / "").string();
  }

  TemporaryDirectory m_elsewhere;
};

TEST_P(UnfinishedSaveTest, IsToldAskedAboutAndPutBack) {
  WriteFile("userdef.txt", kOld);
  const std::string second = SecondDirectory() + "/second";
  std::filesystem::create_hard_link(m_directory.File("userdef.txt"), second);
  ASSERT_EQ(KillSaveOfGeneratedEntries(second), "killed");
  const std::string cut = ReadFile("userdef.txt");
  const std::string copy = OnlyCopyIn(SecondDirectory(), SecondDirectoryShown());
  ASSERT_EQ(copy.rfind(SecondDirectoryShown() + "tarnel-old-contents-", 0), 0u) << copy;
  const std::string left =
      "a Save that did not finish left the file's earlier contents in " + copy + " (20 bytes)";

  ToolResult result = RunTool({"get", "--file", "userdef.txt", "old"});
  EXPECT_EQ(result.err.rfind("tarnel-phrases: userdef.txt: " + left +
                                 "; the file may lack entries, and tarnel-phrases restore puts "
                                 "them back\n",
                             0),
            0u)
      << result.err;
  result = RunTool({"check", "--file", "userdef.txt"});
  EXPECT_EQ(result.out.rfind("userdef.txt: " + left +
                                 "; the file may lack entries, and tarnel-phrases restore puts "
                                 "them back\n",
                             0),
            0u)
      << result.out;
  EXPECT_EQ(result.status, 1);

  // A change would make the cut file final: refused unless forced.
  result = RunTool({"add", "--file", "userdef.txt", "new", "entry"});
  EXPECT_NE(result.err.find("userdef.txt: not saved: " + left +
                            "; saving would make the file as it is now final (tarnel-phrases "
                            "restore puts them back); --force saves all the same\n"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(ReadFile("userdef.txt"), cut);

  result = RunTool({"restore", "--file", "userdef.txt"});
  EXPECT_EQ(result.out,
            "userdef.txt: put back its contents from before a Save that did not "
            "finish, 20 bytes from " +
                copy + ", which is removed\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(ReadFile("userdef.txt"), kOld);
  EXPECT_EQ(ReadFileBytes(second), kOld) << "put back in place, for every name";
  EXPECT_EQ(OnlyCopyIn(SecondDirectory(), ""), "");

  result = RunTool({"check", "--file", "userdef.txt"});
  EXPECT_EQ(result.status, 0) << result.out;
  result = RunTool({"restore", "--file", "userdef.txt"});
  EXPECT_EQ(result.out, "userdef.txt: no Save of it was left unfinished; nothing to put back\n");
  EXPECT_EQ(result.status, 0);
  result = RunTool({"add", "--file", "userdef.txt", "new", "entry"});
  EXPECT_EQ(result.status, 0) << result.err;
}

INSTANTIATE_TEST_SUITE_P(SecondName, UnfinishedSaveTest, testing::Values(false, true),
                         [](const auto& info) {
                           return info.param ? "InAnotherDirectory" : "BesideIt";
                         });

}  // namespace
