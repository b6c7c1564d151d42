// The locale's preference between GB18030 and Big5 on Windows is that of the ANSI code page.
// A running program cannot change its code page, and Wine takes it from the locale it runs
// in: ctest runs this test again in the locales of mainland China and Taiwan, with
// TARNEL_ANSI_CODE_PAGE naming the code page that Wine must then give.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/cli/tool_run.h"

namespace {

class AnsiCodePage : public ToolTest {
 protected:
  // What check says of the encoding of a file of `bytes`.
  std::string CheckedEncoding(const std::string& bytes) {
    WriteFile("u.txt", bytes);
    const ToolResult result = RunTool({"check", "--file", "u.txt"});
    const size_t start = result.out.find("u.txt: ") + 7;
    return result.out.substr(start, result.out.find(" (", start) - start);
  }
};

TEST_F(AnsiCodePage, DecidesAFileOfAWordBetweenGb18030AndBig5) {
  if (const char* expected = std::getenv("TARNEL_ANSI_CODE_PAGE")) {
    ASSERT_EQ(GetACP(), std::stoul(expected)) << "the locale did not reach the program";
  }
  // "請問" in Big5, which GB18030 reads as two common characters too, and a Big5 character
  // that GB18030 reads almost as well: a preference decides either.
  const std::string asking = "a = \xBD\xD0\xB0\xDD\r\n";
  const std::string single = "a = \xA4\xA2\r\n";
  const std::string decided = CheckedEncoding(asking) + ", " + CheckedEncoding(single);
  switch (GetACP()) {
    case 936:
    case 54936:
      EXPECT_EQ(decided, "GB18030, GB18030");
      break;
    case 950:
      EXPECT_EQ(decided, "Big5, Big5");
      break;
    default:  // no preference
      EXPECT_EQ(decided, "GB18030, Big5");
  }
}

}  // namespace
