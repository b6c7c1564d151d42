// A Save killed while it wrote the phrase file in place: every command tells of the copy it
// left, check finds it a problem, a change asks first, and restore puts it back.
#include <dirent.h>
#include <unistd.h>

#include <string>

#include "phrases/phrase_table.h"
#include "save_in_child.h"
#include "table_contents.h"
#include "tool_run.h"

namespace {

using UnfinishedSaveTest = ToolTest;

const std::string kOld = "old = 1\r\nolder = 2\r\n";

// The path, as the commands name it, of the one copy of old contents in the directory.
std::string OnlyCopyIn(const std::string& directory) {
  std::string copy;
  DIR* entries = opendir(directory.c_str());
  while (const dirent* entry = entries != nullptr ? readdir(entries) : nullptr) {
    const std::string name = entry->d_name;
    if (name.rfind("tarnel-old-contents-", 0) == 0) copy = copy.empty() ? "./" + name : "several";
  }
  if (entries != nullptr) closedir(entries);
  return copy;
}

TEST_F(UnfinishedSaveTest, IsToldAskedAboutAndPutBack) {
  WriteFile("userdef.txt", kOld);
  ASSERT_EQ(link(m_directory.File("userdef.txt").c_str(), m_directory.File("second").c_str()), 0);
  CPhraseTable table;
  AddGenerated(table, 70000);
  ASSERT_EQ(KillSaveWhileWritingInPlace(table, "userdef.txt"), "killed");
  const std::string cut = ReadFile("userdef.txt");
  const std::string copy = OnlyCopyIn(m_directory.path());
  ASSERT_EQ(copy.rfind("./tarnel-old-contents-", 0), 0u) << copy;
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
  EXPECT_EQ(ReadFile("second"), kOld) << "put back in place, for every name";
  EXPECT_EQ(OnlyCopyIn(m_directory.path()), "");

  result = RunTool({"check", "--file", "userdef.txt"});
  EXPECT_EQ(result.status, 0) << result.out;
  result = RunTool({"restore", "--file", "userdef.txt"});
  EXPECT_EQ(result.out, "userdef.txt: no Save of it was left unfinished; nothing to put back\n");
  EXPECT_EQ(result.status, 0);
  result = RunTool({"add", "--file", "userdef.txt", "new", "entry"});
  EXPECT_EQ(result.status, 0) << result.err;
}

}  // namespace
