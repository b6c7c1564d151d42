#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/phrases_tool.h"
#include "location/phrase_file_location.h"
#include "phrases/file_identity.h"
#include "tool_run.h"

namespace {

// A small phrase file as the editor saves it.
const std::string kPhrases =
    "abc = alpha beta\r\n"
    "abd = Alpha Delta\r\n"
    "hw = hello, world\r\n"
    "ty = thank you\r\n"
    "zh = \xE4\xBD\xA0\xE5\xA5\xBD\r\n";

struct CommandCase {
  const char* name;
  std::vector<std::string> arguments;
  int status;
  std::string out;
  std::string err;
  std::string fileAfter;  // the phrase file once the command has run
};

class CommandTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    WriteFile("other.txt", "hw = hello\r\n");
  }

  void RunCases(const std::vector<CommandCase>& cases, const std::string& fileBefore) {
    for (const CommandCase& row : cases) {
      SCOPED_TRACE(row.name);
      WriteFile("userdef.txt", fileBefore);
      const ToolResult result = RunTool(row.arguments);
      EXPECT_EQ(result.out, row.out);
      EXPECT_EQ(result.err, row.err);
      EXPECT_EQ(result.status, row.status);
      EXPECT_EQ(ReadFile("userdef.txt"), row.fileAfter);
    }
  }
};

TEST_F(CommandTest, List) {
  const std::string all =
      "abc  alpha beta\n"
      "abd  Alpha Delta\n"
      "hw   hello, world\n"
      "ty   thank you\n"
      "zh   \xE4\xBD\xA0\xE5\xA5\xBD\n";
  RunCases(
      {
          {"Everything", {"list", "--file", "userdef.txt"}, 0, all, "", kPhrases},
          {"Prefix",
           {"list", "--file", "userdef.txt", "--prefix", "ab"},
           0,
           "abc  alpha beta\nabd  Alpha Delta\n",
           "",
           kPhrases},
          {"PrefixOfNone", {"list", "--file", "userdef.txt", "--prefix", "b"}, 0, "", "", kPhrases},
          {"PrefixPastTheEnd",
           {"list", "--file", "userdef.txt", "--prefix", "zz"},
           0,
           "",
           "",
           kPhrases},
          {"PrefixIsAWholeComp",
           {"list", "--file", "userdef.txt", "--prefix", "hw"},
           0,
           "hw  hello, world\n",
           "",
           kPhrases},
          {"GrepIgnoresAsciiCase",
           {"list", "--file", "userdef.txt", "--grep", "ALPHA"},
           0,
           "abc  alpha beta\nabd  Alpha Delta\n",
           "",
           kPhrases},
          {"GrepInComps",
           {"list", "--file", "userdef.txt", "--grep", "Z"},
           0,
           "zh  \xE4\xBD\xA0\xE5\xA5\xBD\n",
           "",
           kPhrases},
          {"GrepOtherBytesExactly",
           {"list", "--file", "userdef.txt", "--grep", "\xE5\xA5\xBD"},
           0,
           "zh  \xE4\xBD\xA0\xE5\xA5\xBD\n",
           "",
           kPhrases},
          {"PrefixAndGrep",
           {"list", "--file", "userdef.txt", "--prefix", "ab", "--grep", "delta"},
           0,
           "abd  Alpha Delta\n",
           "",
           kPhrases},
          {"Tsv",
           {"list", "--file", "userdef.txt", "--prefix", "h", "--format", "tsv"},
           0,
           "comp\tphrase\nhw\thello, world\n",
           "",
           kPhrases},
          {"Json",
           {"list", "--file", "userdef.txt", "--prefix", "t", "--format", "json"},
           0,
           "[\n  {\"comp\": \"ty\", \"phrase\": \"thank you\"}\n]\n",
           "",
           kPhrases},
          {"JsonOfNone",
           {"list", "--file", "userdef.txt", "--prefix", "q", "--format", "json"},
           0,
           "[]\n",
           "",
           kPhrases},
          {"NoSuchFormat",
           {"list", "--file", "userdef.txt", "--format", "xml"},
           2,
           "",
           "tarnel-phrases: --format: xml not in {text,fcitx5,rime,tsv,csv,json}\n"
           "Run 'tarnel-phrases --help' for more information.\n",
           kPhrases},
          {"MissingFile",
           {"list", "--file", "none.txt"},
           2,
           "",
           "tarnel-phrases: none.txt: cannot open: No such file or directory\n",
           kPhrases},
      },
      kPhrases);
}

TEST_F(CommandTest, ListShowsControlBytesSafely) {
  // ESC and CSI, in its C1 form too, would start a terminal's control sequence.
  WriteFile("userdef.txt",
            "cs = \xC2\x9B"
            "2J\r\ndel = \x7F\r\nesc = \x1B[2Jgone\r\ntab = a\tb\r\n");
  ToolResult result = RunTool({"list", "--file", "userdef.txt"});
  EXPECT_EQ(result.out, "cs   \\xC2\\x9B2J\ndel  \\x7F\nesc  \\x1B[2Jgone\ntab  a\\tb\n");
  // A format that cannot carry a phrase leaves it out and says so.
  result = RunTool({"list", "--file", "userdef.txt", "--format", "tsv"});
  EXPECT_EQ(result.out,
            "comp\tphrase\ncs\t\xC2\x9B"
            "2J\ndel\t\x7F\nesc\t\x1B[2Jgone\n");
  EXPECT_EQ(result.err, "tarnel-phrases: userdef.txt: left out \"tab\": the phrase holds a tab\n");
  EXPECT_EQ(result.status, 1);
}

TEST_F(CommandTest, GetAddSetDel) {
  const std::string added =
      "abc = alpha beta\r\n"
      "abd = Alpha Delta\r\n"
      "gm = good morning\r\n"
      "hw = hello, world\r\n"
      "ty = thank you\r\n"
      "zh = \xE4\xBD\xA0\xE5\xA5\xBD\r\n";
  const std::string replaced =
      "abc = alpha beta\r\n"
      "abd = Alpha Delta\r\n"
      "hw = hello, world\r\n"
      "ty = thanks a lot\r\n"
      "zh = \xE4\xBD\xA0\xE5\xA5\xBD\r\n";
  const std::string deleted =
      "abc = alpha beta\r\n"
      "abd = Alpha Delta\r\n"
      "ty = thank you\r\n"
      "zh = \xE4\xBD\xA0\xE5\xA5\xBD\r\n";
  const std::string badComp =
      "tarnel-phrases: userdef.txt: the comp has \"H\", a character outside a-z, \".\" and "
      "\"-\"\n";
  const std::string f = "--file=userdef.txt";
  RunCases(
      {
          {"Get", {"get", f, "zh"}, 0, "\xE4\xBD\xA0\xE5\xA5\xBD\n", "", kPhrases},
          {"GetAbsent",
           {"get", f, "qq"},
           1,
           "",
           "tarnel-phrases: userdef.txt: no entry has the comp \"qq\"\n",
           kPhrases},
          {"GetBadComp", {"get", f, "Hw"}, 2, "", badComp, kPhrases},
          {"Add", {"add", f, "gm", "good morning"}, 0, "added gm = good morning\n", "", added},
          {"AddPresent",
           {"add", f, "ty", "thanks a lot"},
           1,
           "",
           "tarnel-phrases: userdef.txt: the comp \"ty\" is there already, with the phrase "
           "\"thank you\"; add --replace replaces it\n",
           kPhrases},
          {"AddReplace",
           {"add", f, "ty", "thanks a lot", "--replace"},
           0,
           "replaced ty = thanks a lot (was \"thank you\")\n",
           "",
           replaced},
          {"AddBadComp", {"add", f, "Hw", "x"}, 2, "", badComp, kPhrases},
          {"AddEmptyComp",
           {"add", f, "", "x"},
           2,
           "",
           "tarnel-phrases: userdef.txt: the comp is empty\n",
           kPhrases},
          {"AddLongPhrase",
           {"add", f, "long", std::string(1001, 'x')},
           2,
           "",
           "tarnel-phrases: userdef.txt: the phrase is longer than 1000 bytes (1001)\n",
           kPhrases},
          {"AddLeadingBlanks",
           {"add", f, "lspp", "  two leading"},
           2,
           "",
           "tarnel-phrases: userdef.txt: the phrase begins with a blank (a space or a tab), which "
           "the phrase file does not keep: the blanks after \"=\" are read as part of the "
           "separator\n",
           kPhrases},
          {"AddLongComp",
           {"add", f, std::string(21, 'a'), "x"},
           2,
           "",
           "tarnel-phrases: userdef.txt: the comp is longer than 20 bytes (21)\n",
           kPhrases},
          {"AddLeadingDot",
           {"add", f, ".ab", "x"},
           2,
           "",
           "tarnel-phrases: userdef.txt: the comp begins with \".\"\n",
           kPhrases},
          {"SetLeadingTab",
           {"set", f, "ty", "\tthanks"},
           2,
           "",
           "tarnel-phrases: userdef.txt: the phrase begins with a blank (a space or a tab), which "
           "the phrase file does not keep: the blanks after \"=\" are read as part of the "
           "separator\n",
           kPhrases},
          {"Set",
           {"set", f, "ty", "thanks a lot"},
           0,
           "set ty = thanks a lot (was \"thank you\")\n",
           "",
           replaced},
          {"SetAbsent",
           {"set", f, "qq", "x"},
           1,
           "",
           "tarnel-phrases: userdef.txt: no entry has the comp \"qq\"\n",
           kPhrases},
          {"Del", {"del", f, "hw"}, 0, "deleted hw = hello, world\n", "", deleted},
          {"DelAbsent",
           {"del", f, "qq"},
           1,
           "",
           "tarnel-phrases: userdef.txt: no entry has the comp \"qq\"\n",
           kPhrases},
          {"MissingArgument",
           {"add", f, "gm"},
           2,
           "",
           "tarnel-phrases: PHRASE is required\nRun 'tarnel-phrases --help' for more "
           "information.\n",
           kPhrases},
      },
      kPhrases);
}

TEST_F(CommandTest, CompsMayBeginWithAHyphen) {
  WriteFile("userdef.txt", "-x = minus\r\n");
  RunCases(
      {
          {"Get", {"get", "-x", "--file", "userdef.txt"}, 0, "minus\n", "", "-x = minus\r\n"},
          {"AddWithAPhraseBeginningWithAHyphen",
           {"add", "--file", "userdef.txt", "-y", "-5 degrees", "--force"},
           0,
           "added -y = -5 degrees\n",
           "",
           "-x = minus\r\n-y = -5 degrees\r\n"},
          {"Del", {"del", "--file=userdef.txt", "-x"}, 0, "deleted -x = minus\n", "", ""},
          {"TwoHyphensNeedTheSeparator",
           {"get", "--file", "userdef.txt", "--x"},
           2,
           "",
           "tarnel-phrases: COMP is required\nA comp or phrase that begins with \"-\" goes after "
           "\"--\", as in: tarnel-phrases get -- --x\nRun 'tarnel-phrases --help' for more "
           "information.\n",
           "-x = minus\r\n"},
      },
      "-x = minus\r\n");
}

// The editor's own file is missing until its first Save: nothing to list or check, and the
// first change makes it.
TEST_F(CommandTest, TheEditorsFileBeforeItsFirstSave) {
  const std::string path = LocatePhraseFile(RunningExecutableDirectory()).savePath;
  if (FileIdentity::OfPath(path.c_str()).exists) GTEST_SKIP() << path << " is there already";
  ToolResult result = RunTool({"list"});
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  result = RunTool({"check"});
  EXPECT_EQ(result.out, path + ": does not exist yet; the first change makes it\n");
  EXPECT_EQ(result.status, 0);
  result = RunTool({"add", "ty", "thank you"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(ReadFileBytes(path), "ty = thank you\r\n");
  std::remove(path.c_str());
}

TEST_F(CommandTest, AddMakesAMissingFile) {
  const ToolResult result = RunTool({"add", "--file", "new.txt", "ty", "thank you"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(ReadFile("new.txt"), "ty = thank you\r\n");
}

TEST_F(CommandTest, Merge) {
  WriteFile("theirs.txt", "ab = new\r\nty = thanks\r\nabc = alpha beta\r\n");
  const std::string ours =
      "ab = new\r\n"
      "abc = alpha beta\r\n"
      "abd = Alpha Delta\r\n"
      "hw = hello, world\r\n"
      "ty = thank you\r\n"
      "zh = \xE4\xBD\xA0\xE5\xA5\xBD\r\n";
  std::string theirs = ours;
  theirs.replace(theirs.find("thank you"), 9, "thanks");
  RunCases(
      {
          {"PreferOurs",
           {"merge", "--file", "userdef.txt", "theirs.txt"},
           1,
           "theirs.txt: added ab = new\n"
           "theirs.txt: conflict over ty: kept \"thank you\", not \"thanks\"\n"
           "userdef.txt: 1 added, 0 replaced, 1 conflict; saved\n",
           "",
           ours},
          {"PreferTheirs",
           {"merge", "--file", "userdef.txt", "theirs.txt", "--prefer", "theirs"},
           1,
           "theirs.txt: added ab = new\n"
           "theirs.txt: conflict over ty: replaced \"thank you\" with \"thanks\"\n"
           "userdef.txt: 1 added, 1 replaced, 1 conflict; saved\n",
           "",
           theirs},
          {"NothingNew",
           {"merge", "--file", "userdef.txt", "userdef.txt"},
           0,
           "userdef.txt: 0 added, 0 replaced, 0 conflicts; nothing to change\n",
           "",
           kPhrases},
          {"OtherMissing",
           {"merge", "--file", "userdef.txt", "theirs.txt", "none.txt"},
           2,
           "",
           "tarnel-phrases: none.txt: cannot open: No such file or directory\n",
           kPhrases},
      },
      kPhrases);
}

// Where the editor asks before saving over the file it read, the command line refuses unless
// told --force.
TEST_F(CommandTest, SavingRefusesToDropLinesUnlessForced) {
  const std::string withNotes = "# my notes\r\nty = thank you\r\nbroken line\r\n";
  const std::string refusal =
      "tarnel-phrases: userdef.txt: not saved: 2 lines of the file, the first at line 1, are no "
      "entries and would be left out (tarnel-phrases check shows them); --force saves all the "
      "same\n";
  RunCases(
      {
          {"Add", {"add", "--file", "userdef.txt", "hw", "hello"}, 1, "", refusal, withNotes},
          {"Del", {"del", "--file", "userdef.txt", "ty"}, 1, "", refusal, withNotes},
          {"Merge",
           {"merge", "--file", "userdef.txt", "other.txt"},
           1,
           "other.txt: added hw = hello\nuserdef.txt: 1 added, 0 replaced, 0 conflicts; not "
           "saved\n",
           refusal,
           withNotes},
          {"Forced",
           {"add", "--file", "userdef.txt", "hw", "hello", "--force"},
           0,
           "added hw = hello\n",
           "",
           "hw = hello\r\nty = thank you\r\n"},
      },
      withNotes);
}

TEST_F(CommandTest, FilesThatCannotBeReadOrWritten) {
  WriteFile("userdef.txt", kPhrases);
  ToolResult result = RunTool({"list", "--file", "."});
  EXPECT_EQ(result.err, "tarnel-phrases: .: is not a regular file\n");
  EXPECT_EQ(result.status, 2);
  result = RunTool({"export", "--file", "userdef.txt", "--to", "tsv", "."});
  EXPECT_EQ(result.err, "tarnel-phrases: .: cannot be written\n");
  EXPECT_EQ(result.status, 2);
  // Output that cannot be written is a failure, not a success with nothing shown.
  FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  const char* arguments[] = {"tarnel-phrases", "list", "--file", "userdef.txt"};
  CapturedStream err;
  EXPECT_EQ(cli::RunPhrasesTool(4, arguments, full, err.Stream()), 2);
  std::fclose(full);
  EXPECT_EQ(err.Take(), "tarnel-phrases: cannot write the output\n");
}

TEST_F(CommandTest, UsageHelpAndVersion) {
  ToolResult result = RunTool({});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err,
            "tarnel-phrases: A subcommand is required\n"
            "Run 'tarnel-phrases --help' for more information.\n");
  result = RunTool({"frobnicate"});
  EXPECT_EQ(result.status, 2);
  result = RunTool({"--version"});
  EXPECT_EQ(result.out, "tarnel-phrases (Tarnel Demo App) 1.0.0.1\n");
  EXPECT_EQ(result.status, 0);
  for (const char* command :
       {"check", "list", "get", "add", "set", "del", "merge", "export", "import"}) {
    result = RunTool({command, "--help"});
    EXPECT_EQ(result.status, 0) << command;
    EXPECT_NE(result.out.find(std::string("Usage: tarnel-phrases ") + command), std::string::npos)
        << result.out;
  }
}

}  // namespace
