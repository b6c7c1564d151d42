/*
 * Tests what the check command reports about phrase files and the status it exits with. The
 * CheckTest cases write small files, run the tool on them and compare its output, its error text
 * and its status: first the finding for a single line, then the whole report of a file, then
 * several files in one run. The last test goes round the command line and gives the same random
 * bytes to CPhraseTable::Load and cli::CheckPhraseFile, which must count the same entries. A
 * change to how either of them splits or rejects lines therefore has to be matched in the other.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "cli/file_check.h"
#include "cli/file_text.h"
#include "phrases/phrase_table.h"
#include "tool_run.h"

namespace {

using CheckTest = ToolTest;

// The lines of `text` after the first `skip`, without the last two (the form and the summary).
std::string Findings(const std::string& text) {
  // Steps back over three line feeds: the one that ends the text, then those that end the
  // third-last and second-last... counted from the end, so the last two lines fall away. With
  // "A\nB\nC\n", `end` goes 6, 5, 3, 1 and "A\n" is left.
  size_t end = text.size();
  for (int lines = 0; lines < 3 && end != std::string::npos; ++lines) {
    // At 0 there is nothing further left to search, and `end - 1` would wrap round to npos, which
    // makes rfind start again from the end of the text.
    end = end == 0 ? std::string::npos : text.rfind('\n', end - 1);
  }
  // Fewer than three line feeds mean that there were no findings before the form and the summary.
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

struct ReasonCase {
  const char* name;
  // May hold NUL bytes, so the rows that have them give the length as well; from the bare literal
  // the string would stop at the first NUL.
  std::string line;  // the one line of the file, CR LF after it
  std::string finding;
};

// One fixture line for each reason Load has to leave a line out.
TEST_F(CheckTest, TellsWhyEachLineIsLeftOut) {
  // One byte over the longest phrase allowed, as the 21 letters of CompTooLong are one over the
  // longest comp.
  const std::string longPhrase(1001, 'x');
  // "abc = " and 1093 letters make 1099 bytes, exactly one piece of the reader, so whatever
  // follows starts piece 2 at byte 1100. The expected lengths count CR LF as one byte: with "q =
  // z" the line has 1099 + 5 + 1 = 1105.
  const std::string longPhrase1093 = "abc = " + std::string(1093, 'y');
  // A finding quotes no more than the first 60 bytes of a long line before the "…": "abc = " and
  // 54 letters. Bytes that cannot be shown are written as escapes, such as \xFF and \0.
  const ReasonCase cases[] = {
      {"Comment", "# my phrases", "u.txt:1: a comment: # my phrases\n"},
      {"Empty", "", "u.txt:1: an empty line\n"},
      {"Blanks", " \t ", "u.txt:1: a line of blanks only\n"},
      {"NoEquals", "hello world", "u.txt:1: no \"=\" after the comp: hello world\n"},
      {"WordsBeforeEquals", "abc def = x", "u.txt:1: no \"=\" after the comp: abc def = x\n"},
      {"LeadingBlanks", "  abc = x",
       "u.txt:1: no \"=\" after the comp (the line begins with blanks):   abc = x\n"},
      {"Capital", "aBc = x",
       "u.txt:1: the comp has \"B\", a character outside a-z, \".\" and \"-\": aBc = x\n"},
      {"Digit", "a1 = x",
       "u.txt:1: the comp has \"1\", a character outside a-z, \".\" and \"-\": a1 = x\n"},
      {"NonAscii", "caf\xC3\xA9 = x",
       "u.txt:1: the comp has \"\xC3\xA9\", a character outside a-z, \".\" and \"-\": "
       "caf\xC3\xA9 = x\n"},
      {"NoUtf8", "ab\xFF = x",
       "u.txt:1: the comp has \"\\xFF\", a character outside a-z, \".\" and \"-\": ab\\xFF = x\n"},
      {"CompTooLong", std::string(21, 'a') + " = x",
       "u.txt:1: the comp is longer than 20 bytes (21): " + std::string(21, 'a') + " = x\n"},
      {"PhraseTooLong", "abc = " + longPhrase,
       "u.txt:1: the phrase is longer than 1000 bytes (1001): abc = " + std::string(54, 'x') +
           "…\n"},
      {"NulCutsEntry", std::string("ab = c\0d", 8),
       "u.txt:1: a NUL byte at byte 7 ends what is read, so the entry \"ab\" keeps only the bytes "
       "before it: ab = c\\0d\n"},
      {"NulBeforeEquals", std::string("ab\0 = c", 7),
       "u.txt:1: a NUL byte at byte 3 ends what is read, no \"=\" after the comp: ab\\0 = c\n"},
      {"NulFirst", std::string("\0ab = c", 7),
       "u.txt:1: begins with a NUL byte and is passed over: \\0ab = c\n"},
      {"LongLine", longPhrase1093 + "q = z",
       "u.txt:1: longer than the reader's 1099 bytes (1105 with its line end), read as 2 pieces: "
       "abc = " +
           std::string(54, 'y') + "…\n" +
           "  piece 1, bytes 1-1099: the phrase is longer than 1000 bytes (1093)\n"
           "  piece 2, bytes 1100-1104: becomes the entry \"q\"\n"},
      // The reader takes 1099 bytes at a time, the line end counted, so its LF comes alone.
      {"LineEndBeyondTheReader", longPhrase1093,
       "u.txt:1: longer than the reader's 1099 bytes (1100 with its line end), read as 2 pieces: "
       "abc = " +
           std::string(54, 'y') + "…\n" +
           "  piece 1, bytes 1-1099: the phrase is longer than 1000 bytes (1093)\n"
           "  piece 2, the line end: an empty line\n"},
  };
  for (const ReasonCase& row : cases) {
    // Names the row in a failure message, since the checks below are the same lines for each row.
    SCOPED_TRACE(row.name);
    WriteFile("u.txt", row.line + "\r\n");
    const ToolResult result = RunTool({"check", "u.txt"});
    EXPECT_EQ(Findings(result.out), row.finding);
    // Every row has something left out, which gives status 1; even LongLine, whose second piece
    // becomes an entry, loses its first.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "");
  }
}

struct FileCase {
  const char* name;
  std::string bytes;
  std::string out;
  // 1 when the summary counts lines left out, otherwise 0. Notes alone do not raise it:
  // Unreachable prints two and still ends with 0.
  int status;
};

// Whole files: what the lines are together (repeats, order, line ends, the end of the input).
TEST_F(CheckTest, TellsTheFileAsAWhole) {
  const FileCase cases[] = {
      {"Clean", "abc = alpha\r\nty = thank you\r\n",
       "u.txt: UTF-8 (clear-cut), no byte-order mark, CR LF line ends, in comp order\n"
       "u.txt: 2 lines, 2 entries, no line the editor leaves out\n",
       0},
      {"ByteOrderMarkAndLf",
       "\xEF\xBB\xBF"
       "abc = alpha\nty = thank you",
       "u.txt: UTF-8 (clear-cut), a byte-order mark, LF line ends, in comp order\n"
       "u.txt: 2 lines, 2 entries, no line the editor leaves out\n",
       0},
      {"Empty", "",
       "u.txt: UTF-8 (clear-cut), no byte-order mark, no line ends, in comp order\nu.txt: 0 lines, "
       "0 "
       "entries, no line the editor leaves out\n",
       0},
      // Load keeps these entries, though no click or typing in the editor reaches them.
      {"Unreachable", "= first\r\n.dot = d\r\nabc = x\n",
       "u.txt:1: an entry with an empty comp, which the editor cannot select\n"
       "u.txt:2: the comp \".dot\" begins with \".\", which the editor cannot select\n"
       "u.txt: UTF-8 (clear-cut), no byte-order mark, mixed line ends (2 CR LF, 1 LF), in comp "
       "order\n"
       "u.txt: 3 lines, 3 entries, no line the editor leaves out, 2 entries the editor cannot "
       "select\n",
       0},
      {"RepeatsAndOrder", "ty = thank you\nabc = alpha\nty = thanks\nabc = alpha\nb = beta\n",
       "u.txt:3: repeats the comp \"ty\" of line 1, with a different phrase\n"
       "u.txt:4: repeats the comp \"abc\" of line 2, with the same phrase\n"
       "u.txt: UTF-8 (clear-cut), no byte-order mark, LF line ends, not in comp order (line 2 "
       "sorts before the "
       "entry "
       "above it)\n"
       "u.txt: 5 lines, 3 entries, 2 lines the editor leaves out\n",
       1},
      {"RepeatInOrder", "a = 1\na = 2\nb = 3\n",
       "u.txt:2: repeats the comp \"a\" of line 1, with a different phrase\n"
       "u.txt: UTF-8 (clear-cut), no byte-order mark, LF line ends, in comp order\n"
       "u.txt: 3 lines, 2 entries, 1 line the editor leaves out\n",
       1},
      {"CtrlZEndsTheFile", "a = 1\r\nb = 2\x1A = lost\r\nc = 3\r\nd = 4",
       "u.txt:2: a Ctrl-Z ends the file here; the rest of this line is not read; 2 lines follow "
       "and are not read\n"
       "u.txt: UTF-8 (clear-cut), no byte-order mark, CR LF line ends, in comp order\n"
       "u.txt: 4 lines, 2 entries, 3 lines the editor leaves out\n",
       1},
      {"CtrlZOnALineOfItsOwn", "a = 1\r\n\x1A\r\nb = 2\r\n",
       "u.txt:2: a Ctrl-Z ends the file here; 1 line follows and is not read\n"
       "u.txt: UTF-8 (clear-cut), no byte-order mark, CR LF line ends, in comp order\n"
       "u.txt: 3 lines, 1 entry, 1 line the editor leaves out\n",
       1},
      // Old editors end a file with a Ctrl-Z; nothing is lost by it.
      {"CtrlZLast", "a = 1\r\n\x1A",
       "u.txt:2: a Ctrl-Z ends the file here; nothing follows it\n"
       "u.txt: UTF-8 (clear-cut), no byte-order mark, CR LF line ends, in comp order\n"
       "u.txt: 2 lines, 1 entry, no line the editor leaves out\n",
       0},
  };
  for (const FileCase& row : cases) {
    SCOPED_TRACE(row.name);
    WriteFile("u.txt", row.bytes);
    const ToolResult result = RunTool({"check", "u.txt"});
    // Compares the whole output, so the form and the summary, which Findings cuts off, are tested
    // here.
    EXPECT_EQ(result.out, row.out);
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(CheckTest, EachFileAndTheWorstStatus) {
  WriteFile("good.txt", "a = 1\r\n");
  WriteFile("bad.txt", "#\r\n");
  // The reports come in the order of the arguments, and the clean first file does not hide the
  // status 1 of the second.
  ToolResult result = RunTool({"check", "good.txt", "bad.txt"});
  EXPECT_EQ(result.out,
            "good.txt: UTF-8 (clear-cut), no byte-order mark, CR LF line ends, in comp order\n"
            "good.txt: 1 line, 1 entry, no line the editor leaves out\n"
            "bad.txt:1: a comment: #\n"
            "bad.txt: UTF-8 (clear-cut), no byte-order mark, CR LF line ends, in comp order\n"
            "bad.txt: 1 line, 0 entries, 1 line the editor leaves out\n");
  EXPECT_EQ(result.status, 1);
  result = RunTool({"check", "good.txt", "missing.txt"});
  // The words after "cannot open" are the system's own text for a missing file.
  EXPECT_EQ(result.err, "tarnel-phrases: missing.txt: cannot open: No such file or directory\n");
  // A file that cannot be opened gives 2, over the 0 of good.txt.
  EXPECT_EQ(result.status, 2);
  // The phrase file of --file when no file is named.
  result = RunTool({"--file", "bad.txt", "check"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(Findings(result.out), "bad.txt:1: a comment: #\n");
}

// Check counts as many entries as Load takes, on files made of the pieces that make reading
// hard: over-long lines, NUL and Ctrl-Z bytes, lone CRs, comments, repeats, a byte-order mark.
TEST(CheckAgainstLoad, CountsTheEntriesLoadTakes) {
  // The NUL is built with a count because the literal "\0" would give an empty string. Two runs of
  // 700 letters in a row already pass the reader's 1099 bytes, and 20 letters are the longest comp
  // allowed.
  const std::string fragments[] = {
      "a = 1",
      "b = 2",
      "a = 3",
      "\r\n",
      "\n",
      "\r",
      "#",
      " ",
      "=",
      std::string(1, '\0'),
      "\x1A",
      "\xEF\xBB\xBF",
      ".z = 4",
      "x",
      "Q = 5",
      std::string(700, 'm'),
      std::string(20, 'c') + " = 6",
      // Exactly as long as a piece of the reader: what follows starts the next piece.
      "k = " + std::string(1095, 'y'),
  };
  const cli::FileText utf8(TextEncoding::kUtf8);
  // The fixed seed, and `%` in place of a distribution, whose results differ between standard
  // libraries, give the same files on every run.
  std::mt19937 random(20261224);
  TemporaryDirectory directory;
  const std::string path = directory.File("u.txt");
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    // From 0 to 11 fragments, so the empty file is tried too.
    const int count = static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) bytes += fragments[random() % std::size(fragments)];
    WriteFileBytes(path, bytes);
    // A new table for each round, so entries of the file before cannot turn up as repeats or add
    // to the count.
    CPhraseTable table;
    const int32_t taken = table.Load(path.c_str());
    const cli::FileCheckReport report = cli::CheckPhraseFile(bytes, utf8);
    // Stops at the first file on which the counts differ and prints its bytes with the unprintable
    // ones escaped, so that it can be made into a case of its own.
    ASSERT_EQ(report.entries, taken) << testing::PrintToString(bytes);
  }
}

}  // namespace
