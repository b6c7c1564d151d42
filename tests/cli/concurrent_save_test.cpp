// Commands that save the phrase file, run at the same time on the same file: each either
// saves or refuses, because the other one's Save changed the file since it was read; no
// change reported as saved is lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tool_process.h"
#include "tool_run.h"

namespace {

using ConcurrentSaveTest = ToolTest;

// Starts `tarnel-phrases add --file PATH COMP x` in a process of its own, its errors going to
// the file COMP.err.
ToolProcess StartAdd(const std::string& path, const std::string& comp) {
  return StartToolProcess({"add", "--file", path, comp, "x"}, comp + ".err");
}

// Large enough that the two loads overlap: each check of the file then comes before the
// other's replacement, which without the lock held from the check to the replacement lost
// one of the two entries in every run. The second command reaches the file by the same name,
// or by a second name in another directory, through which a file of two names is written in
// place: there the two hold no lock on a directory in common.
TEST_F(ConcurrentSaveTest, TwoAddsAtOnceLoseNoEntry) {
  ASSERT_TRUE(std::filesystem::create_directory("other"));
  std::string file;
  for (int number = 0; number < 200000; ++number) {
    std::string comp;
    for (int rest = number; comp.empty() || rest > 0; rest /= 26) comp += 'a' + rest % 26;
    file += "a" + comp + " = phrase number " + std::to_string(number) + "\r\n";
  }
  for (const std::string secondName : {"userdef.txt", "other/userdef.txt"}) {
    for (const char* letter : {"a", "b", "c", "d", "e"}) {
      SCOPED_TRACE(secondName + " " + letter);
      WriteFile("userdef.txt", file);
      if (secondName != "userdef.txt") {
        std::filesystem::remove(secondName);
        std::filesystem::create_hard_link("userdef.txt", secondName);
      }
      const std::string firstComp = std::string("zzfirst") + letter;
      const std::string secondComp = std::string("zzsecond") + letter;
      const ToolProcess first = StartAdd("userdef.txt", firstComp);
      const ToolProcess second = StartAdd(secondName, secondComp);
      const int statuses[] = {ExitStatusOf(first), ExitStatusOf(second)};
      const std::string saved = ReadFile("userdef.txt");
      const std::string comps[] = {firstComp, secondComp};
      const std::string names[] = {"userdef.txt", secondName};
      for (int which = 0; which < 2; ++which) {
        // 0: added; 1: refused, as another program changed the file.
        EXPECT_TRUE(statuses[which] == 0 || statuses[which] == 1) << statuses[which];
        if (statuses[which] == 0) {
          EXPECT_NE(saved.find(comps[which] + " = x\r\n"), std::string::npos)
              << comps[which] << " was reported added and is lost";
        } else {
          EXPECT_EQ(ReadFile(comps[which] + ".err"),
                    "tarnel-phrases: " + names[which] +
                        ": not saved: another program changed the file since it was read; "
                        "saving would replace those changes; --force saves all the same\n");
        }
      }
      EXPECT_TRUE(statuses[0] == 0 || statuses[1] == 0) << "one of them saves";
    }
  }
}

}  // namespace
