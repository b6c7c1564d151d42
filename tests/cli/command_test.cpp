/*
 * Runs the phrase tool's commands against small files and compares the output, error text, exit
 * status and phrase file bytes with literal expectations. Many tests are tables: CommandCase rows
 * go to CommandTest::RunCases, which rewrites userdef.txt, joins the shared and the row's
 * arguments, runs the tool and reads the file back. The others write their files and call RunTool
 * themselves where a case needs a terminal, a different file or a stream that refuses writes. The
 * statuses follow one scheme throughout: 0 for done, 1 when something was absent, refused, left
 * out or in conflict, 2 when the arguments or a file could not be used.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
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

// One run of a test's command: what it adds to the command's arguments and what it gives.
// Every member has an initializer, so that a row names only what it needs.
struct CommandCase {
  // Shown in the trace of a failing row. Designated initializers must follow the order of
  // declaration, so moving a member here breaks the rows that name it together with its
  // neighbours.
  const char* name = "";
  // Appended after the command that the rows of a table share, so options or a subcommand may
  // stand here as well.
  std::vector<std::string> arguments{};
  // Compared in full. Left empty, it asserts that the command printed nothing, which is how a
  // refused command is shown to report no success.
  std::string out{};
  std::string err{};
  int status = 0;
  // Unset means the file must still equal what it held before the run. An empty string is a
  // different claim: the file changed and now holds no bytes, as after deleting its one entry.
  std::optional<std::string> fileAfter{};  // the phrase file once the command has run, if changed
};

// Fixture with a second phrase file and a runner for tables. The runner writes and reads back
// userdef.txt by that fixed name, so a table whose command works on another file checks that
// userdef.txt was left alone.
class CommandTest : public ToolTest {
 protected:
  // The base set-up comes first, because WriteFile belongs to the environment it prepares.
  void SetUp() override {
    ToolTest::SetUp();
    // One entry whose comp kPhrases has too, with a different phrase. It serves as a merge source
    // and as a --file value that merge3 must refuse.
    WriteFile("other.txt", "hw = hello\r\n");
  }

  // Runs `command` and each row's arguments on a fresh phrase file holding `fileBefore`.
  void RunCases(const std::vector<std::string>& command, const std::vector<CommandCase>& cases,
                const std::string& fileBefore) {
    // The checks inside are EXPECT, not ASSERT, so a failing row does not hide the results of
    // those after it.
    for (const CommandCase& row : cases) {
      // The rows share the same EXPECT lines, so without the name a failure would not tell which
      // row it came from.
      SCOPED_TRACE(row.name);
      // Rewritten for each row, so that a row that adds or deletes does not change what the next
      // one starts from. Other files a test has written stay as the previous row left them.
      WriteFile("userdef.txt", fileBefore);
      std::vector<std::string> arguments = command;
      // The shared part goes first: {"--file=userdef.txt"} with the row {"get", "zh"} runs as
      // --file=userdef.txt get zh, which puts the option before the subcommand.
      arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
      const ToolResult result = RunTool(arguments);
      EXPECT_EQ(result.out, row.out);
      EXPECT_EQ(result.err, row.err);
      EXPECT_EQ(result.status, row.status);
      // Checked for failing commands too: a row with no fileAfter proves that a refusal left the
      // bytes untouched.
      EXPECT_EQ(ReadFile("userdef.txt"), row.fileAfter.value_or(fileBefore));
    }
  }
};

TEST_F(CommandTest, List) {
  // The phrase column starts two spaces after the longest comp listed. Here that is 3 bytes, so
  // "hw" is followed by three spaces; in the row that lists "hw" alone it is followed by two.
  const std::string all =
      "abc  alpha beta\n"
      "abd  Alpha Delta\n"
      "hw   hello, world\n"
      "ty   thank you\n"
      "zh   \xE4\xBD\xA0\xE5\xA5\xBD\n";
  // No row sets fileAfter, so the table also asserts that listing leaves the file as it was. The
  // prefix "b" would fall between "abd" and "hw", and "zz" after the last comp: both give empty
  // output and status 0, since finding nothing is no error.
  RunCases(
      {"list", "--file", "userdef.txt"},
      {
          {.name = "Everything", .out = all},
          {.name = "Prefix",
           .arguments = {"--prefix", "ab"},
           .out = "abc  alpha beta\nabd  Alpha Delta\n"},
          {.name = "PrefixOfNone", .arguments = {"--prefix", "b"}},
          {.name = "PrefixPastTheEnd", .arguments = {"--prefix", "zz"}},
          {.name = "PrefixIsAWholeComp",
           .arguments = {"--prefix", "hw"},
           .out = "hw  hello, world\n"},
          {.name = "GrepIgnoresAsciiCase",
           .arguments = {"--grep", "ALPHA"},
           .out = "abc  alpha beta\nabd  Alpha Delta\n"},
          {.name = "GrepInComps",
           .arguments = {"--grep", "Z"},
           .out = "zh  \xE4\xBD\xA0\xE5\xA5\xBD\n"},
          {.name = "GrepOtherBytesExactly",
           .arguments = {"--grep", "\xE5\xA5\xBD"},
           .out = "zh  \xE4\xBD\xA0\xE5\xA5\xBD\n"},
          {.name = "PrefixAndGrep",
           .arguments = {"--prefix", "ab", "--grep", "delta"},
           .out = "abd  Alpha Delta\n"},
          {.name = "Tsv",
           .arguments = {"--prefix", "h", "--format", "tsv"},
           .out = "comp\tphrase\nhw\thello, world\n"},
          {.name = "Json",
           .arguments = {"--prefix", "t", "--format", "json"},
           .out = "[\n  {\"comp\": \"ty\", \"phrase\": \"thank you\"}\n]\n"},
          {.name = "JsonOfNone", .arguments = {"--prefix", "q", "--format", "json"}, .out = "[]\n"},
          {.name = "NoSuchFormat",
           .arguments = {"--format", "xml"},
           .err = "tarnel-phrases: --format: xml not in {text,fcitx5,rime,tsv,csv,json}\n"
                  "Run 'tarnel-phrases --help' for more information.\n",
           .status = 2},
      },
      kPhrases);
}

// Follows the same five phrases through the text, TSV and JSON forms, as each form has its own way
// to show or refuse a control byte.
TEST_F(CommandTest, ListShowsControlBytesSafely) {
  // ESC and CSI, in its C1 form too, would start a terminal's control sequence; U+202E and
  // U+2066 would show "exe.txt" for "txt.exe".
  WriteFile("userdef.txt",
            "cs = \xC2\x9B"
            "2J\r\ndel = \x7F\r\nesc = \x1B[2Jgone\r\nrlo = \xE2\x80\xAEtxt.exe \xE2\x81\xA6x\r\n"
            "tab = a\tb\r\n");
  // The text listing escapes even here, where the output is captured and not a terminal. It can
  // show the tab as \t, so the "tab" entry is listed, unlike in TSV below.
  ToolResult result = RunTool({"list", "--file", "userdef.txt"});
  EXPECT_EQ(result.out,
            "cs   \\xC2\\x9B2J\ndel  \\x7F\nesc  \\x1B[2Jgone\nrlo  \\u202Etxt.exe \\u2066x\n"
            "tab  a\\tb\n");
  // Into a file or a pipe the formats carry the bytes as they are; onto a terminal they show
  // as the text listing shows them, the format's own tabs and line ends kept. A format that
  // cannot carry a phrase leaves it out and says so.
  const std::string raw =
      "comp\tphrase\ncs\t\xC2\x9B"
      "2J\ndel\t\x7F\nesc\t\x1B[2Jgone\nrlo\t\xE2\x80\xAEtxt.exe \xE2\x81\xA6x\n";
  // The doubled backslashes make visible text, four characters for each escaped byte. In the raw
  // literal above, the string is split after \x9B because the compiler would otherwise read the
  // "2" of "2J" as a further hex digit.
  const std::string shown =
      "comp\tphrase\ncs\t\\xC2\\x9B2J\ndel\t\\x7F\nesc\t\\x1B[2Jgone\nrlo\t\\u202Etxt.exe "
      "\\u2066x\n";
  const std::vector<std::string> asTsv{"list", "--file", "userdef.txt", "--format", "tsv"};
  // The same arguments run both ways, so that the kind of output stream is the one difference and
  // must alone decide between raw and escaped bytes.
  for (const bool onTerminal : {false, true}) {
    SCOPED_TRACE(onTerminal ? "terminal" : "file");
    result = onTerminal ? RunToolOnTerminal(asTsv) : RunTool(asTsv);
    EXPECT_EQ(result.out, onTerminal ? shown : raw);
    // A tab inside a phrase would read as a column separator in TSV. The message is the same on a
    // terminal and in a file.
    EXPECT_EQ(result.err,
              "tarnel-phrases: userdef.txt: left out \"tab\": the phrase holds a tab\n");
    // The other four entries were written, yet the status is not 0, so a script can tell that the
    // export is incomplete.
    EXPECT_EQ(result.status, 1);
  }
  // JSON escapes controls itself; on a terminal the bidirectional ones get JSON's own escape.
  result =
      RunToolOnTerminal({"list", "--file", "userdef.txt", "--prefix", "r", "--format", "json"});
  // The prefix "r" selects "rlo" alone, which keeps the unrelated control bytes out of this check.
  // The escapes are valid JSON, so a reader gets the original characters back.
  EXPECT_EQ(result.out, "[\n  {\"comp\": \"rlo\", \"phrase\": \"\\u202Etxt.exe \\u2066x\"}\n]\n");
}

TEST_F(CommandTest, GetAddSetDel) {
  // "gm" lands between "abd" and "hw": a new entry is placed in comp order and not appended at the
  // end.
  const std::string added =
      "abc = alpha beta\r\n"
      "abd = Alpha Delta\r\n"
      "gm = good morning\r\n"
      "hw = hello, world\r\n"
      "ty = thank you\r\n"
      "zh = \xE4\xBD\xA0\xE5\xA5\xBD\r\n";
  // Expected of both add --replace and set, which must leave identical files and differ just in
  // the verb they report.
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
  // For the comp "Hw" the message names the "H", the character at fault. get and add both give it
  // with status 2, so a malformed comp is told apart from one that is merely absent.
  const std::string badComp =
      "tarnel-phrases: userdef.txt: the comp has \"H\", a character outside a-z, \".\" and "
      "\"-\"\n";
  // One text for two spaces and for a tab. Written out, "ty = \tthanks" would be read back as
  // "thanks", so the phrase is refused and not silently altered.
  const std::string blankFirst =
      "tarnel-phrases: userdef.txt: the phrase begins with a blank (a space or a tab), which the "
      "phrase file does not keep: the blanks after \"=\" are read as part of the separator\n";
  // Shared by get, set and del. set does not create the entry it fails to find; that is left to
  // add.
  const std::string absent = "tarnel-phrases: userdef.txt: no entry has the comp \"qq\"\n";
  // The limits are tried one byte past the edge: a comp of 21 bytes against 20, a phrase of 1001
  // against 1000. AddPresent and AddReplace send the same comp and phrase, so --replace alone
  // turns the refusal into a change.
  RunCases({"--file=userdef.txt"},
           {
               {.name = "Get", .arguments = {"get", "zh"}, .out = "\xE4\xBD\xA0\xE5\xA5\xBD\n"},
               {.name = "GetAbsent", .arguments = {"get", "qq"}, .err = absent, .status = 1},
               {.name = "GetBadComp", .arguments = {"get", "Hw"}, .err = badComp, .status = 2},
               {.name = "Add",
                .arguments = {"add", "gm", "good morning"},
                .out = "added gm = good morning\n",
                .fileAfter = added},
               {.name = "AddPresent",
                .arguments = {"add", "ty", "thanks a lot"},
                .err = "tarnel-phrases: userdef.txt: the comp \"ty\" is there already, with the "
                       "phrase \"thank you\"; add --replace replaces it\n",
                .status = 1},
               {.name = "AddReplace",
                .arguments = {"add", "ty", "thanks a lot", "--replace"},
                .out = "replaced ty = thanks a lot (was \"thank you\")\n",
                .fileAfter = replaced},
               {.name = "AddBadComp", .arguments = {"add", "Hw", "x"}, .err = badComp, .status = 2},
               {.name = "AddEmptyComp",
                .arguments = {"add", "", "x"},
                .err = "tarnel-phrases: userdef.txt: the comp is empty\n",
                .status = 2},
               {.name = "AddLongPhrase",
                .arguments = {"add", "long", std::string(1001, 'x')},
                .err = "tarnel-phrases: userdef.txt: the phrase is longer than 1000 bytes (1001)\n",
                .status = 2},
               {.name = "AddLeadingBlanks",
                .arguments = {"add", "lspp", "  two leading"},
                .err = blankFirst,
                .status = 2},
               {.name = "AddLongComp",
                .arguments = {"add", std::string(21, 'a'), "x"},
                .err = "tarnel-phrases: userdef.txt: the comp is longer than 20 bytes (21)\n",
                .status = 2},
               {.name = "AddLeadingDot",
                .arguments = {"add", ".ab", "x"},
                .err = "tarnel-phrases: userdef.txt: the comp begins with \".\"\n",
                .status = 2},
               {.name = "SetLeadingTab",
                .arguments = {"set", "ty", "\tthanks"},
                .err = blankFirst,
                .status = 2},
               {.name = "Set",
                .arguments = {"set", "ty", "thanks a lot"},
                .out = "set ty = thanks a lot (was \"thank you\")\n",
                .fileAfter = replaced},
               {.name = "SetAbsent", .arguments = {"set", "qq", "x"}, .err = absent, .status = 1},
               {.name = "Del",
                .arguments = {"del", "hw"},
                .out = "deleted hw = hello, world\n",
                .fileAfter = deleted},
               {.name = "DelAbsent", .arguments = {"del", "qq"}, .err = absent, .status = 1},
               {.name = "MissingArgument",
                .arguments = {"add", "gm"},
                .err = "tarnel-phrases: PHRASE is required\nRun 'tarnel-phrases --help' for more "
                       "information.\n",
                .status = 2},
           },
           kPhrases);
}

// Where the options stand among the arguments is what these rows try.
TEST_F(CommandTest, CompsMayBeginWithAHyphen) {
  // The shared command is empty, so that each row can place --file and --force itself. A single
  // hyphen passes: "-x" is taken as a comp and "-5 degrees" as a phrase. "--x" is not taken as a
  // comp, and the error shows the command rewritten with "--". Del removes the sole entry, so its
  // fileAfter is an empty string and not unset.
  RunCases(
      {},
      {
          {.name = "Get", .arguments = {"get", "-x", "--file", "userdef.txt"}, .out = "minus\n"},
          {.name = "AddWithAPhraseBeginningWithAHyphen",
           .arguments = {"add", "--file", "userdef.txt", "-y", "-5 degrees", "--force"},
           .out = "added -y = -5 degrees\n",
           .fileAfter = "-x = minus\r\n-y = -5 degrees\r\n"},
          {.name = "Del",
           .arguments = {"del", "--file=userdef.txt", "-x"},
           .out = "deleted -x = minus\n",
           .fileAfter = ""},
          {.name = "TwoHyphensNeedTheSeparator",
           .arguments = {"get", "--file", "userdef.txt", "--x"},
           .err = "tarnel-phrases: COMP is required\nA comp or phrase that begins with \"-\" goes "
                  "after \"--\", as in: tarnel-phrases get -- --x\nRun 'tarnel-phrases --help' "
                  "for more information.\n",
           .status = 2},
      },
      "-x = minus\r\n");
}

// The editor's own file is missing until its first Save: nothing to list or check, and the
// first change makes it.
TEST_F(CommandTest, TheEditorsFileBeforeItsFirstSave) {
  // The commands below get no --file and so choose the path themselves. It has to equal the one
  // found here for the message of check and the bytes read back to match.
  const std::string path = LocatePhraseFile(RunningExecutableDirectory()).savePath;
  // The test adds to this file and then removes it, so one that is already there would be altered
  // and lost.
  if (FileIdentity::OfPath(path.c_str()).exists) GTEST_SKIP() << path << " is there already";
  ToolResult result = RunTool({"list"});
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  result = RunTool({"check"});
  // A missing file counts as a normal state here, with status 0. A missing file named with --file
  // makes list fail with status 2, as a later test expects.
  EXPECT_EQ(result.out, path + ": does not exist yet; the first change makes it\n");
  EXPECT_EQ(result.status, 0);
  result = RunTool({"add", "ty", "thank you"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(ReadFileBytes(path), "ty = thank you\r\n");
  // Left in place, the file would make the next run skip this test. The checks above are EXPECT,
  // so a failed one still reaches this line.
  std::remove(path.c_str());
}

// The same holds for a path given with --file: add creates what list refuses to open, and writes
// CR LF line ends although there was no file to take them from.
TEST_F(CommandTest, AddMakesAMissingFile) {
  const ToolResult result = RunTool({"add", "--file", "new.txt", "ty", "thank you"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(ReadFile("new.txt"), "ty = thank you\r\n");
}

TEST_F(CommandTest, Merge) {
  // Out of comp order on purpose of the case: "ty" stands before "abc", and the merged file must
  // come out sorted all the same. "abc" has the same phrase on both sides, so it counts neither as
  // added nor as a conflict.
  WriteFile("theirs.txt", "ab = new\r\nty = thanks\r\nabc = alpha beta\r\n");
  const std::string ours =
      "ab = new\r\n"
      "abc = alpha beta\r\n"
      "abd = Alpha Delta\r\n"
      "hw = hello, world\r\n"
      "ty = thank you\r\n"
      "zh = \xE4\xBD\xA0\xE5\xA5\xBD\r\n";
  std::string theirs = ours;
  // 9 is the length of "thank you". The two expected files differ in this one phrase, which is
  // what --prefer decides.
  theirs.replace(theirs.find("thank you"), 9, "thanks");
  // A conflict gives status 1 even when --prefer theirs settled it and the file was saved. In
  // OtherMissing, theirs.txt comes first and has an entry to add, yet nothing is printed or saved:
  // one unreadable source stops the whole merge.
  RunCases({"merge", "--file", "userdef.txt"},
           {
               {.name = "PreferOurs",
                .arguments = {"theirs.txt"},
                .out = "theirs.txt: added ab = new\n"
                       "theirs.txt: conflict over ty: kept \"thank you\", not \"thanks\"\n"
                       "userdef.txt: 1 added, 0 replaced, 1 conflict; saved\n",
                .status = 1,
                .fileAfter = ours},
               {.name = "PreferTheirs",
                .arguments = {"theirs.txt", "--prefer", "theirs"},
                .out = "theirs.txt: added ab = new\n"
                       "theirs.txt: conflict over ty: replaced \"thank you\" with \"thanks\"\n"
                       "userdef.txt: 1 added, 1 replaced, 1 conflict; saved\n",
                .status = 1,
                .fileAfter = theirs},
               {.name = "NothingNew",
                .arguments = {"userdef.txt"},
                .out = "userdef.txt: 0 added, 0 replaced, 0 conflicts; nothing to change\n"},
               {.name = "OtherMissing",
                .arguments = {"theirs.txt", "none.txt"},
                .err = "tarnel-phrases: none.txt: cannot open: No such file or directory\n",
                .status = 2},
           },
           kPhrases);
}

// The copies a file synchroniser leaves beside the phrase file are merged as named files are;
// files that only look alike are not.
TEST_F(CommandTest, MergeTakesTheConflictCopiesBesideTheFile) {
  // The three copies are written in another order than the one expected in the output, which
  // follows the bytes of the names: after "userdef" come a space, then ".", then "_".
  WriteFile("userdef.sync-conflict-20261224-101010-ABCDEFG.txt", "aa = from one\r\n");
  WriteFile("userdef (laptop's conflicted copy 2026-12-24).txt", "bb = from two\r\n");
  WriteFile("userdef_conflict-20261224-101010.txt", "cc = from three\r\nty = thanks\r\n");
  // Each decoy misses by one trait: a further extension, "(copy)" with no word of conflict, a
  // longer stem, another extension. Taking one of them would show up as an added "zz" entry.
  for (const char* decoy : {"userdef.txt.bak", "userdef (copy).txt", "userdefs.sync-conflict-1.txt",
                            "userdef.sync-conflict-1.mb"}) {
    WriteFile(decoy, "zz = not a copy\r\n");
  }
  // The first row's "ty" conflict comes from the third copy and keeps ours, hence status 1 with
  // three entries added. With neither files nor --conflict-copies the command is a usage error and
  // not an empty merge.
  RunCases(
      {"merge", "--file", "userdef.txt"},
      {{.name = "Copies",
        .arguments = {"--conflict-copies"},
        .out = "userdef (laptop's conflicted copy 2026-12-24).txt: added bb = from two\n"
               "userdef.sync-conflict-20261224-101010-ABCDEFG.txt: added aa = from one\n"
               "userdef_conflict-20261224-101010.txt: added cc = from three\n"
               "userdef_conflict-20261224-101010.txt: conflict over ty: kept \"thank you\", "
               "not \"thanks\"\n"
               "userdef.txt: 3 added, 0 replaced, 1 conflict; saved\n",
        .status = 1,
        .fileAfter = "aa = from one\r\nbb = from two\r\ncc = from three\r\nty = thank you\r\n"},
       {.name = "NothingToMerge",
        .err = "tarnel-phrases: merge: name the files to take entries from, or "
               "--conflict-copies\n",
        .status = 2}},
      "ty = thank you\r\n");
  // The copies of userdef.txt are still there, but they do not belong to elsewhere.txt. RunCases
  // reads userdef.txt back, so the row also shows that the command did not touch it.
  RunCases({"merge", "--file", "elsewhere.txt"},
           {{.name = "NoCopies",
             .arguments = {"--conflict-copies"},
             .out = "elsewhere.txt: no conflict copies beside it\n"
                    "elsewhere.txt: 0 added, 0 replaced, 0 conflicts; nothing to change\n"}},
           kPhrases);
}

// Their changes since the base go into ours, the phrase file; comps both sides changed
// otherwise keep ours and are each told.
TEST_F(CommandTest, Merge3) {
  // From kPhrases: abd modified, hw deleted, new added; ty and zh changed as ours did not.
  WriteFile("base.txt", kPhrases);
  // Compared with the base this makes five changes. Three meet an unchanged entry or none in ours
  // and are taken; "ty" and "zh" meet a change of ours and become conflicts.
  WriteFile("theirs.txt",
            "abc = alpha beta\r\nabd = ALPHA DELTA\r\nnew = theirs\r\nty = thanks\r\n"
            "zh = hi\r\n");
  // Ours changed "ty" and deleted "zh", and still has "hw" as in the base, so their deletion of
  // "hw" can be taken.
  const std::string oursBefore =
      "abc = alpha beta\r\nabd = Alpha Delta\r\nhw = hello, world\r\nty = thank you!\r\n";
  // A deletion counts as a change: ours has no "zh", which is told as "kept none", and the entry
  // does not come back.
  const std::string conflicts =
      "userdef.txt: conflict over ty: kept \"thank you!\", not \"thanks\" (base \"thank you\")\n"
      "userdef.txt: conflict over zh: kept none, not \"hi\" (base \"\xE4\xBD\xA0\xE5\xA5\xBD\")\n";
  // The three taken are the new "abd", the added "new" and the removed "hw". A deletion is counted
  // as taken too.
  const std::string merged =
      "abc = alpha beta\r\nabd = ALPHA DELTA\r\nnew = theirs\r\nty = thank you!\r\n";
  // Passing the base as theirs gives no changes to take, so what ours changed stays and the status
  // is 0. The last row is refused because the middle argument already names the file to write.
  RunCases({"merge3"},
           {
               {.name = "TakesTheirsAndKeepsOursInConflicts",
                .arguments = {"base.txt", "userdef.txt", "theirs.txt"},
                .out = conflicts + "userdef.txt: 3 taken from theirs.txt, 2 conflicts; saved\n",
                .status = 1,
                .fileAfter = merged},
               {.name = "NothingToTake",
                .arguments = {"base.txt", "userdef.txt", "base.txt"},
                .out = "userdef.txt: 0 taken from base.txt, 0 conflicts; nothing to change\n"},
               {.name = "AVersionMissing",
                .arguments = {"none.txt", "userdef.txt", "theirs.txt"},
                .err = "tarnel-phrases: none.txt: cannot open: No such file or directory\n",
                .status = 2},
               {.name = "NotBesideFile",
                .arguments = {"--file", "other.txt", "base.txt", "userdef.txt", "theirs.txt"},
                .err = "tarnel-phrases: other.txt: merge3 writes OURS; --file has no place "
                       "beside it\n",
                .status = 2},
           },
           oursBefore);
  // Ours with a line that is no entry: saved only when forced, as every change of the file.
  RunCases({"merge3", "base.txt", "userdef.txt", "theirs.txt"},
           {{.name = "LinesDroppedOnlyWhenForced",
             .out = conflicts + "userdef.txt: 3 taken from theirs.txt, 2 conflicts; not saved\n",
             .err = "tarnel-phrases: userdef.txt: not saved: 1 line of the file, the first at "
                    "line 1, is no entry and would be left out (tarnel-phrases check shows "
                    "them); --force saves all the same\n",
             .status = 1},
            {.name = "Forced",
             .arguments = {"--force"},
             .out = conflicts + "userdef.txt: 3 taken from theirs.txt, 2 conflicts; saved\n",
             .status = 1,
             .fileAfter = merged}},
           "# note\r\n" + oursBefore);
}

// Where the editor asks before saving over the file it read, the command line refuses unless
// told --force.
TEST_F(CommandTest, SavingRefusesToDropLinesUnlessForced) {
  const std::string withNotes = "# my notes\r\nty = thank you\r\nbroken line\r\n";
  const std::string refusal =
      "tarnel-phrases: userdef.txt: not saved: 2 lines of the file, the first at line 1, are no "
      "entries and would be left out (tarnel-phrases check shows them); --force saves all the "
      "same\n";
  // A refused add or del prints no "added" or "deleted", while merge still tells what it found and
  // ends with "not saved". With --force both odd lines are gone from the file.
  RunCases({"--file", "userdef.txt"},
           {
               {.name = "Add", .arguments = {"add", "hw", "hello"}, .err = refusal, .status = 1},
               {.name = "Del", .arguments = {"del", "ty"}, .err = refusal, .status = 1},
               {.name = "Merge",
                .arguments = {"merge", "other.txt"},
                .out = "other.txt: added hw = hello\nuserdef.txt: 1 added, 0 replaced, 0 "
                       "conflicts; not saved\n",
                .err = refusal,
                .status = 1},
               {.name = "Forced",
                .arguments = {"add", "hw", "hello", "--force"},
                .out = "added hw = hello\n",
                .fileAfter = "hw = hello\r\nty = thank you\r\n"},
           },
           withNotes);
}

TEST_F(CommandTest, FilesThatCannotBeReadOrWritten) {
  // Needed twice below: export has to load its source before it fails on the target, and the
  // read-only stream needs an existing file to open.
  WriteFile("userdef.txt", kPhrases);
  ToolResult result = RunTool({"list", "--file", "none.txt"});
  EXPECT_EQ(result.err, "tarnel-phrases: none.txt: cannot open: No such file or directory\n");
  EXPECT_EQ(result.status, 2);
  result = RunTool({"list", "--file", "."});
  EXPECT_EQ(result.err, "tarnel-phrases: .: is not a regular file\n");
  EXPECT_EQ(result.status, 2);
  result = RunTool({"export", "--file", "userdef.txt", "--to", "tsv", "."});
  EXPECT_EQ(result.err,
            "tarnel-phrases: .: cannot be written (what stands there is not a regular file)\n");
  EXPECT_EQ(result.status, 2);
  // Output that cannot be written is a failure, not a success with nothing shown. A stream
  // open for reading refuses every write, on every system.
  FILE* unwritable = std::fopen("userdef.txt", "rb");
  // ASSERT stops the test here, as a null stream must not reach the tool or fclose.
  ASSERT_NE(unwritable, nullptr);
  // Laid out like argv, with the program name first; the count of 4 passed below must match it.
  const char* arguments[] = {"tarnel-phrases", "list", "--file", "userdef.txt"};
  CapturedStream err;
  // Calls the tool's entry function directly, since this case has to supply its own output stream.
  // The list itself succeeds, so status 2 can come from the failed write alone.
  EXPECT_EQ(cli::RunPhrasesTool(4, arguments, unwritable, err.Stream()), 2);
  std::fclose(unwritable);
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
  // Help must work with the required arguments left out, as for get or merge3. The command name is
  // streamed on failure because the iterations share these checks.
  for (const char* command :
       {"check", "list", "get", "add", "set", "del", "merge", "merge3", "export", "import"}) {
    result = RunTool({command, "--help"});
    EXPECT_EQ(result.status, 0) << command;
    EXPECT_NE(result.out.find(std::string("Usage: tarnel-phrases ") + command), std::string::npos)
        << result.out;
  }
}

// A Windows user is shown the phrase file's folder as cmd.exe names it; elsewhere the manual
// page tells it.
TEST_F(CommandTest, HelpNamesThePhraseFileInTheSystemsForm) {
  const ToolResult result = RunTool({"--help"});
  EXPECT_EQ(result.status, 0);
  const std::string perUser = "%APPDATA%\\Tarnel Demo App\\userdef.txt";
  // Comparing two booleans checks both directions: on Windows the folder must appear, and
  // elsewhere it must not.
  EXPECT_EQ(result.out.find(perUser) != std::string::npos, kOnWindows) << result.out;
  // The example quotes the path because the folder name has spaces, which would otherwise split it
  // into several arguments.
  EXPECT_EQ(result.out.find("tarnel-phrases --file \"" + perUser + "\" list") != std::string::npos,
            kOnWindows)
      << result.out;
  // This holds on both systems and for the whole text, so a slash added to the main help for
  // another purpose, as in "and/or", fails here too.
  EXPECT_EQ(result.out.find('/'), std::string::npos) << "no path of the other system's form";
}

}  // namespace
