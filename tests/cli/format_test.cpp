/*
 * Runs import, export and list of the phrase tool, and calls the format writers, readers and sinks
 * beneath them directly. The tool tests lay a phrase file and an input in the test's directory,
 * run a command, and compare its output, its messages, its status and the file left behind as
 * exact text. The status is 0 when nothing was left out, 1 when something was, and 2 for bad
 * usage. Files stay from one row of a table to the next, so a row must first write or remove what
 * it depends on. The install tests also change environment variables, which they put back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/formats/phrase_formats.h"
#include "cli/formats/plain_copy.h"
#include "location/phrase_file_location.h"
#include "tool_run.h"

namespace {

// Adds a one-call import for tables of cases. RunTool gets the names as they stand, and the
// messages carry them the same way, so the input is called "in" and a problem in its third line is
// expected as "in:3:".
class FormatTest : public ToolTest {
 protected:
  // Runs import of `input` in `format` into a phrase file that is not there yet.
  ToolResult ImportIntoANewFile(const char* format, const std::string& input,
                                const std::vector<std::string>& extraArguments) {
    // An earlier row may have saved a phrase file; its entries would turn up in this row's result
    // or conflict with it. With the file gone, a row whose records make no entry is expected to
    // read back as "<missing>".
    std::remove(m_directory.File("userdef.txt").c_str());
    WriteFile("in", input);
    std::vector<std::string> arguments{"import", "--file", "userdef.txt", "--from", format, "in"};
    // The options of a row go after the input's name, so these runs also show that options may
    // follow it.
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    return RunTool(arguments);
  }
};

// Entries that some formats cannot carry, as the editor saves them.
const std::string kHardPhrases =
    "abc = alpha beta\r\n"
    "comma = one, two\r\n"
    "cr = a\rb\r\n"
    "ctl = a\x01\x1B[1m\x7F\r\n"
    "empty = \r\n"
    "hash = #tag\r\n"
    "qq = \"quoted\"\r\n"
    "quote = say \"hi\", \\\"\r\n"
    "slash = C:\\new\r\n"
    "tab = a\tb\r\n"
    "trail = x  \r\n"
    "zh = \xE4\xBD\xA0\xE5\xA5\xBD\r\n";

// The file without the lines of `comps`.
std::string Without(std::string file, const std::vector<std::string>& comps) {
  // Each comp must be in the text, and not on its first line, since it is looked for with the line
  // feed before it. Were it not found, npos + 1 would wrap to 0 and the first line would go
  // instead.
  for (const std::string& comp : comps) {
    // The line feed before and the " = " after keep a comp from matching inside a phrase or a
    // longer comp. The + 1 steps over that line feed, which belongs to the line before.
    const size_t start = file.find("\n" + comp + " = ") + 1;
    // Erases through the line's own line feed. In kHardPhrases "cr" starts at 36 and its line feed
    // is at 45, so ten bytes go; the carriage return inside its phrase does not end the search.
    file.erase(start, file.find('\n', start) + 1 - start);
  }
  return file;
}

// The comps in leftOut must stand in the order of the phrase file, because the messages of export
// are matched one after the other.
struct RoundTripCase {
  const char* format;
  std::vector<std::string> leftOut;
};

// Export, then import into an empty file: the same entries, but for those the format cannot
// carry, which export names.
TEST_F(FormatTest, ExportThenImportGivesTheSameTable) {
  // A carriage return is refused by each of these formats. The tab goes where tabs separate
  // fields, and Rime also leaves out "#tag", since its line begins with the phrase and would read
  // as a comment. The control bytes of "ctl", the quotes, the backslashes and the trailing blanks
  // must come through everywhere.
  const RoundTripCase cases[] = {
      {"fcitx5", {"cr", "empty"}},
      {"rime", {"cr", "empty", "hash", "tab"}},
      {"tsv", {"cr", "tab"}},
      {"csv", {"cr"}},
      {"json", {"cr"}},
  };
  for (const RoundTripCase& row : cases) {
    SCOPED_TRACE(row.format);
    WriteFile("userdef.txt", kHardPhrases);
    ToolResult result = RunTool({"export", "--file", "userdef.txt", "--to", row.format, "out"});
    // Each row leaves out at least one entry, which makes the status 1 even though the others are
    // written.
    EXPECT_EQ(result.status, 1);
    // Builds the expected messages from what is known, the comp and its place in the order, and
    // takes the wording of the reason from the actual output. This checks that the right entries
    // are named, once each and in order, but not why.
    std::string leftOut;
    for (const std::string& comp : row.leftOut) {
      leftOut += "tarnel-phrases: userdef.txt: left out \"" + comp + "\": ";
      // leftOut.size() is where the reason starts in the actual text, as long as all before it
      // agreed. The copy runs through the line feed, so the next prefix lands at the start of a
      // line. If the output is shorter than that, substr throws and the test fails.
      leftOut += result.err.substr(leftOut.size(),
                                   result.err.find('\n', leftOut.size()) + 1 - leftOut.size());
    }
    EXPECT_EQ(result.err, leftOut);
    // 12 is the number of entries in kHardPhrases and must change with it. Rime leaves out four,
    // so its report says 8 written and 4 left out.
    const std::string carried = std::to_string(12 - row.leftOut.size());
    EXPECT_EQ(result.out, "out: " + carried + " entries written, " +
                              std::to_string(row.leftOut.size()) + " left out\n");
    // The row before left its own back.txt; importing on top of it would test a merge, not a new
    // table.
    std::remove(m_directory.File("back.txt").c_str());
    result = RunTool({"import", "--file", "back.txt", "--from", row.format, "out"});
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
    // Import saves its entries in order of their comps, so kHardPhrases has to stay sorted for the
    // texts to be equal.
    EXPECT_EQ(ReadFile("back.txt"), Without(kHardPhrases, row.leftOut));
  }
}

// Holds the whole output of an export in one format, headers and line ends included.
struct WrittenCase {
  const char* format;
  std::string written;
};

// Without a name for the output the entries go to the standard output. The line that counts the
// entries must then be absent, or it would end up among the data.
TEST_F(FormatTest, WritesEachFormat) {
  WriteFile("userdef.txt", "abc = alpha, \"beta\"\r\nzh = \xE4\xBD\xA0\xE5\xA5\xBD\r\n");
  // The phrase has a comma and ends in a quote, so the formats differ. CSV puts it in quotes and
  // doubles those inside, and JSON escapes them. fcitx5 needs nothing, as the phrase does not also
  // begin with a quote. CSV ends its lines with CR LF, the others with LF, and Rime adds a weight
  // of 1.
  const WrittenCase cases[] = {
      {"fcitx5", "abc alpha, \"beta\"\nzh \xE4\xBD\xA0\xE5\xA5\xBD\n"},
      {"rime",
       "# Rime table\n#@/db_name\tcustom_phrase.txt\n#@/db_type\ttabledb\n"
       "alpha, \"beta\"\tabc\t1\n\xE4\xBD\xA0\xE5\xA5\xBD\tzh\t1\n"},
      {"tsv", "comp\tphrase\nabc\talpha, \"beta\"\nzh\t\xE4\xBD\xA0\xE5\xA5\xBD\n"},
      {"csv", "comp,phrase\r\nabc,\"alpha, \"\"beta\"\"\"\r\nzh,\xE4\xBD\xA0\xE5\xA5\xBD\r\n"},
      {"json",
       "[\n  {\"comp\": \"abc\", \"phrase\": \"alpha, \\\"beta\\\"\"},\n"
       "  {\"comp\": \"zh\", \"phrase\": \"\xE4\xBD\xA0\xE5\xA5\xBD\"}\n]\n"},
  };
  for (const WrittenCase& row : cases) {
    SCOPED_TRACE(row.format);
    const ToolResult result = RunTool({"export", "--file", "userdef.txt", "--to", row.format});
    EXPECT_EQ(result.out, row.written);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
  }
}

// The command line offers each format for what the format table says it does, and refuses it
// for the rest as bad usage: export, list --format and import take their names from it. (An
// empty file is no valid json, which import tells, but not as bad usage.)
TEST_F(FormatTest, EachCommandOffersTheFormatsThatDoWhatItNeeds) {
  // Any other status, even that of a failed import, counts as the format being offered.
  constexpr int kUsageStatus = 2;
  WriteFile("userdef.txt", "abc = alpha\r\n");
  WriteFile("in.txt", "");
  for (const cli::FormatUse use : {cli::FormatUse::kRead, cli::FormatUse::kWrite}) {
    const std::vector<std::string> named = cli::PhraseFormatNames(use);
    // With no names at all, and a table that offers nothing, the comparisons below would still
    // agree with each other.
    EXPECT_FALSE(named.empty());
    for (const std::string name : {"fcitx5", "rime", "tsv", "csv", "json", "nonesuch"}) {
      SCOPED_TRACE(name + (use == cli::FormatUse::kRead ? " read" : " written"));
      cli::PhraseFormat format;
      const bool known = cli::FormatFromName(name, &format);
      // The && matters: for "nonesuch" there is no format to ask about, and the variable has not
      // been given a value above.
      const bool offered = known && cli::FormatCan(format, use);
      // A name must be listed exactly once if the format does what is needed, and not at all
      // otherwise.
      EXPECT_EQ(std::count(named.begin(), named.end(), name), offered ? 1 : 0);
      const std::vector<std::vector<std::string>> commands =
          use == cli::FormatUse::kRead
              ? std::vector<std::vector<std::string>>{{"import", "--from", name, "in.txt"}}
              : std::vector<std::vector<std::string>>{{"export", "--to", name},
                                                      {"list", "--format", name}};
      // Taken by value, since the options are put in front of it below.
      for (std::vector<std::string> command : commands) {
        // The phrase file's option now comes before the command, so the command's own name has
        // moved from index 0 to 2, which is what a failure prints.
        command.insert(command.begin(), {"--file", "userdef.txt"});
        // Compares two truths: bad usage exactly when the format is not offered. The empty input
        // adds no entries, so the runs do not affect each other.
        EXPECT_EQ(RunTool(command).status == kUsageStatus, !offered) << command[2];
      }
    }
  }
}

// Keeps what a writer puts out as one string, so that tests can compare it after any entry.
class StringSink : public cli::TextSink {
 public:
  void Put(std::string_view text) override { bytes.append(text); }
  std::string bytes;
};

// What a stream sink passes on is what it was given, in order, whether the text came through
// Put or was written into its room, in pieces small and large around the size it gathers.
TEST(StreamSink, PassesOnEveryByteInOrder) {
  // 65535, 65536 and 131072 lie at or next to multiples of 65536, while 70000 and 200000 go well
  // past it. By their index, 65535, 200000 and the empty piece go through Put; 70000, 131072 and
  // 65536 go through the room. The sum is 532166 bytes.
  const size_t sizes[] = {1, 10, 65535, 1, 2, 70000, 200000, 3, 0, 131072, 5, 65536, 1};
  FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  std::string expected;
  {
    // The sink lives in a block of its own: nothing here tells it to finish, so what it still
    // holds must have reached the stream by the time it is destroyed, before the stream is rewound
    // and read.
    cli::StreamSink sink(stream);
    char fill = 'a';
    for (size_t i = 0; i < std::size(sizes); ++i) {
      const std::string text(sizes[i], fill);
      // Each piece has a letter of its own, so pieces that were swapped, lost or written twice
      // show in the comparison. The 13 pieces use a to m.
      fill = fill == 'z' ? 'a' : static_cast<char>(fill + 1);
      expected += text;
      // Pieces with an even index go through Put and the others through the room, so the two ways
      // take turns and text gathered by one must come out before that of the other.
      if (i % 2 == 0) {
        sink.Put(text);
        continue;
      }
      // Room for more than is written, as the writers ask for the most an entry can take.
      char* room = sink.Room(2 * text.size() + 1);
      std::copy(text.begin(), text.end(), room);
      // Added takes the end of what was written, not a length. For the piece of 10 bytes the room
      // asked for is 21, and the 11 unused bytes must not reach the stream.
      sink.Added(room + text.size());
    }
  }
  std::rewind(stream);
  // One byte more than expected, so that a sink that writes too much is noticed: fread would then
  // give more than expected.size().
  std::string written(expected.size() + 1, '\0');
  written.resize(std::fread(written.data(), 1, written.size(), stream));
  std::fclose(stream);
  // Compared as a plain truth with the two sizes as the message, since EXPECT_EQ would print half
  // a million bytes on a failure.
  EXPECT_TRUE(written == expected) << written.size() << " bytes written of " << expected.size();
}

// Null stands for a phrase that is taken. One column serves both TSV and Rime, which must refuse
// the same phrases for the same reason.
struct RefusalCase {
  const char* name;
  std::string phrase;
  const char* tsv;  // what the TSV and Rime writers refuse it for, null for nothing
  const char* json;
};

// A line break refuses a phrase in every format, wherever it stands, also after a tab; a tab
// only in the formats that separate their fields with it. The long phrases put them where a
// scan of sixteen bytes at a time and its last, overlapping piece find them.
TEST(PhraseWriter, RefusesLineBreaksEverywhereAndTabsWhereTheySeparate) {
  constexpr const char* kBreak = "the phrase holds a line break";
  constexpr const char* kTab = "the phrase holds a tab";
  const std::string long20(20, 'x');
  // With 20 bytes in front, the tab stands at index 20, past the first sixteen. In the last row
  // the text has 27 bytes, with tabs at 0 and 21 and the return at 24; its last sixteen bytes
  // start at 11 and overlap the first piece. A scan that stopped at the first tab would give the
  // wrong reason.
  const RefusalCase cases[] = {
      {"Plain", "a b", nullptr, nullptr},
      {"Tab", "a\tb", kTab, nullptr},
      {"CarriageReturn", "a\rb", kBreak, kBreak},
      {"TabThenLineFeed", "a\tb\nc", kBreak, kBreak},
      {"LineFeedThenTab", "a\nb\tc", kBreak, kBreak},
      {"LongWithTab", long20 + "\t" + long20, kTab, nullptr},
      {"LongTabThenReturnAtTheEnd", long20 + "\t" + long20 + "\r", kBreak, kBreak},
      {"LongTabsThenReturnInTheLastPiece", "\t" + long20 + "\t" + "ab\rcd", kBreak, kBreak},
  };
  // Asks a new writer each time, so no row depends on another. The writer is destroyed before the
  // reason is read, so the reason must be a text that outlives it, such as a literal. Null becomes
  // the empty string, so that texts are compared and not pointers.
  const auto refusal = [](cli::PhraseFormat format, const std::string& phrase) {
    StringSink sink;
    const char* why = cli::MakePhraseWriter(format, sink)->Refusal("k", phrase);
    return std::string(why == nullptr ? "" : why);
  };
  for (const RefusalCase& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string tsv = row.tsv == nullptr ? "" : row.tsv;
    EXPECT_EQ(refusal(cli::PhraseFormat::kTsv, row.phrase), tsv);
    EXPECT_EQ(refusal(cli::PhraseFormat::kRime, row.phrase), tsv);
    EXPECT_EQ(refusal(cli::PhraseFormat::kJson, row.phrase), row.json == nullptr ? "" : row.json);
  }
}

// Most entries go in one pass that looks at the phrase as it copies it; what that gives, the
// output and the refusal, is what the look for refusals and the full writer give, for every
// format. The phrases hold each byte that some format refuses, escapes, quotes or trims, at the
// start, inside and at the end, in lengths around each move the pass copies in.
TEST(PhraseWriter, WritesInOnePassWhatRefusalAndWriteGive) {
  // Starts with the empty phrase, which some formats refuse and which gives a copy nothing to
  // move.
  std::vector<std::string> phrases = {""};
  for (const char special : {'\t', '\r', '\n', '\x01', '\x1f', ' ', '"', '\\', ',', '#', '\x7f'}) {
    // The special byte adds one to the length: 15 gives a phrase of 16 bytes and 16 one of 17, so
    // both sides of each size are met with and without it.
    for (const size_t length : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 40}) {
      const std::string plain(length, 'x');
      phrases.push_back(plain);
      phrases.push_back(special + plain);
      phrases.push_back(plain + special);
      // The byte goes in after half of the letters: for 5 letters at index 2. For a single letter
      // that is index 0, the same phrase as with the byte in front.
      phrases.push_back(plain.substr(0, length / 2) + special + plain.substr(length / 2));
    }
  }
  phrases.push_back("\xE4\xBD\xA0\xE5\xA5\xBD");
  for (const std::string& name : cli::PhraseFormatNames(cli::FormatUse::kWrite)) {
    cli::PhraseFormat format;
    ASSERT_TRUE(cli::FormatFromName(name, &format));
    // Each way keeps one sink and one writer for all the entries of a format, so that what a
    // writer carries from entry to entry, such as the separator between JSON objects, is compared
    // as well. The sinks are declared first and so outlive the writers that use them.
    StringSink onePass;
    StringSink twoPasses;
    const std::unique_ptr<cli::PhraseWriter> first = cli::MakePhraseWriter(format, onePass);
    const std::unique_ptr<cli::PhraseWriter> second = cli::MakePhraseWriter(format, twoPasses);
    // An ordinary comp, an empty one, and one with the two characters besides letters that a comp
    // may have.
    for (const std::string comp : {"k", "", "a.b-c"}) {
      for (const std::string& phrase : phrases) {
        SCOPED_TRACE(name + " " + testing::PrintToString(comp) + " " +
                     testing::PrintToString(phrase));
        // The way in two steps: Refusal is asked first, and Write is called just for an entry it
        // does not refuse. Its result is the measure for the single pass.
        const char* refusal = second->Refusal(comp, phrase);
        if (refusal == nullptr) second->Write(comp, phrase);
        // The single pass may learn of a refusal after it has copied part of the phrase; nothing
        // of that entry may then remain in its output.
        const char* onePassRefusal = first->WriteUnlessRefused(comp, phrase);
        ASSERT_EQ(std::string(onePassRefusal == nullptr ? "" : onePassRefusal),
                  std::string(refusal == nullptr ? "" : refusal));
        // Compares everything written so far, not just this entry. ASSERT ends the test at the
        // first difference, since the outputs would differ for each entry after it.
        ASSERT_EQ(onePass.bytes, twoPasses.bytes);
      }
    }
  }
}

// The copy in moves of a fixed size leaves every byte past the text as it was, the bytes the
// writer puts after the text being written later.
TEST(CopyPlain, WritesTheTextAndNothingPastIt) {
  // Takes each length from 0 to 40, so those just below, at and just above 8, 16 and 32 are met.
  for (size_t length = 0; length <= 40; ++length) {
    SCOPED_TRACE(length);
    std::string text;
    // Neighbouring letters differ, so a piece copied to the wrong place shows, which a run of one
    // letter would hide.
    for (size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('a' + i % 26));
    // '#' is not among the letters, so any byte changed past the text is seen. For length 5 the
    // buffer must hold "abcde" and 59 times '#'; the longest text still leaves 24 bytes to watch.
    std::string out(64, '#');
    ASSERT_TRUE(cli::CopyPlain(out.data(), text));
    EXPECT_EQ(out, text + std::string(64 - length, '#'));
  }
}

struct Fcitx5LineCase {
  const char* name;
  std::string phrase;
  std::string line;  // as written after the key and a space, without the line end
};

// fcitx5 trims a line, takes a phrase with a double quote at both ends without them, and
// decodes \\, \n and, between such quotes, \" (checked against fcitx5 itself); each phrase is
// written so that this reading gives it back.
TEST(Fcitx5Format, WritesWhatFcitx5ReadsBack) {
  // A phrase is put in quotes where reading would otherwise take something away: blanks or a tab
  // at an end, or quotes at both ends. A quote inside is escaped just when the phrase is put in
  // quotes, so say "hi" stays as it is. A single quote is not both ends at once and needs none.
  // Backslashes are doubled either way: blank, backslash, blank becomes a quoted text with two
  // backslashes between its blanks.
  const Fcitx5LineCase cases[] = {
      {"Backslashes", "C:\\new\\tmp", "C:\\\\new\\\\tmp"},
      {"BackslashAndN", "literal \\n here", "literal \\\\n here"},
      {"TwoBackslashes", "a\\\\b", "a\\\\\\\\b"},
      {"QuotesAtBothEnds", "\"quoted\"", "\"\\\"quoted\\\"\""},
      {"QuoteInside", "say \"hi\"", "say \"hi\""},
      {"OneQuote", "\"", "\""},
      {"LeadingBlanks", "  lead", "\"  lead\""},
      {"TrailingBlanks", "trailing spaces  ", "\"trailing spaces  \""},
      {"TabAtTheEnd", "a\t", "\"a\t\""},
      {"TabInside", "a\tb", "a\tb"},
      {"HashAtTheStart", "#tag", "#tag"},
      {"BackslashAtTheEnd", "\\", "\\\\"},
      {"BlanksAndABackslash", " \\ ", "\" \\\\ \""},
  };
  for (const Fcitx5LineCase& row : cases) {
    SCOPED_TRACE(row.name);
    StringSink sink;
    const std::unique_ptr<cli::PhraseWriter> writer =
        cli::MakePhraseWriter(cli::PhraseFormat::kFcitx5, sink);
    ASSERT_EQ(writer->Refusal("k", row.phrase), nullptr);
    writer->Write("k", row.phrase);
    EXPECT_EQ(sink.bytes, "k " + row.line + "\n");
    // Reads back the bytes just written. The records may point into that text, so the sink must
    // stay unchanged while they are in use.
    const cli::ImportedRecords read =
        cli::ReadPhraseRecords(cli::PhraseFormat::kFcitx5, sink.bytes);
    ASSERT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.records[0].phrase, row.phrase);
  }
}

// A row fills either phrase or problem; an empty problem means that the line must give a record.
struct Fcitx5ReadCase {
  const char* name;
  std::string line;
  std::string phrase;   // what fcitx5 commits
  std::string problem;  // or why it takes no phrase from the line
};

TEST(Fcitx5Format, ReadsALineAsFcitx5Does) {
  // Blanks around the key and the phrase are trimmed, with the carriage return, but not those
  // within quotes. In C:\new\tmp the first escape, \n, is a valid one, so the message names \t. In
  // the row with the lone backslash the key starts with \b, which is no error, as the key is not
  // decoded. An escaped line break is read as one; whether the phrase file can keep it is not
  // decided by this reader.
  const Fcitx5ReadCase cases[] = {
      {"Unquoted", "k   a \"b\" c  \r", "a \"b\" c", ""},
      {"QuotedKeepsBlanks", "k \"  x  \"", "  x  ", ""},
      {"QuotesAtBothEndsOnly", "k \"a\"b\"", "a\"b", ""},
      {"EscapedLineBreak", "k a\\nb", "a\nb", ""},
      {"EscapedQuoteOutsideQuotes", "k a\\\"b", "",
       "fcitx5 reads no phrase from a line with \"\\\"\", which stands for nothing (\"\\\\\" "
       "stands for a backslash)"},
      {"UnknownEscape", "k C:\\new\\tmp", "",
       "fcitx5 reads no phrase from a line with \"\\t\", which stands for nothing (\"\\\\\" "
       "stands for a backslash)"},
      {"LoneBackslashAtTheEnd", "\\backslash \\", "",
       "fcitx5 reads no phrase from a line that ends in a lone \"\\\" (\"\\\\\" stands for a "
       "backslash)"},
      {"NoPhrase", "  k  ", "", "no phrase after the key"},
      {"NotUtf8", "k \xFF", "", "fcitx5 reads no line that is not UTF-8"},
  };
  for (const Fcitx5ReadCase& row : cases) {
    SCOPED_TRACE(row.name);
    const cli::ImportedRecords read = cli::ReadPhraseRecords(cli::PhraseFormat::kFcitx5, row.line);
    // A line gives one record and no problem, or one problem and no record; both lists are
    // checked, so a refused line cannot also leave half an entry.
    if (row.problem.empty()) {
      ASSERT_EQ(read.records.size(), 1u);
      EXPECT_EQ(read.records[0].phrase, row.phrase);
      EXPECT_TRUE(read.problems.empty());
    } else {
      EXPECT_TRUE(read.records.empty());
      ASSERT_EQ(read.problems.size(), 1u);
      EXPECT_EQ(read.problems[0].message, row.problem);
    }
  }
}

struct CsvReadCase {
  const char* name;
  std::string text;
  // Each record as "LINE:COMP|PHRASE", each problem as "LINE:MESSAGE".
  std::vector<std::string> records;
  std::vector<std::string> problems;
};

// Puts the line, the comp and the phrase of each record into one string, so that a whole result is
// compared at once and a failure shows it in readable form. The strings are copies and do not
// depend on the text that was read.
std::vector<std::string> RecordsInBrief(const cli::ImportedRecords& read) {
  std::vector<std::string> records;
  for (const cli::ImportRecord& record : read.records) {
    records.push_back(std::to_string(record.line) + ":" + std::string(record.comp) + "|" +
                      std::string(record.phrase));
  }
  return records;
}

// Records without quotes are split where they stand in the file, those with quotes decoded: both
// ways agree on where a record ends and on the lines that follow.
TEST(CsvFormat, ReadsRecordsWithAndWithoutQuotesAlike) {
  const CsvReadCase cases[] = {
      {"CrLfAndLf", "a,b\r\nc,d\ne,f", {"1:a|b", "2:c|d", "3:e|f"}, {}},
      {"CrInsideAFieldAndAtTheEnd", "a,b\rc\r\nd,e\r", {"1:a|b\rc", "2:d|e\r"}, {}},
      {"EmptyLinesAndEmptyFields", "\n,\r\n\na,\n", {"2:|", "4:a|"}, {}},
      {"FieldCounts",
       "a\nb,c,d\ne,f\n",
       {"3:e|f"},
       {"1:expected two fields, comp and phrase, found 1",
        "2:expected two fields, comp and phrase, found 3"}},
      {"QuotedFieldsOverLines",
       "\"a,b\",\"say \"\"hi\"\"\"\r\nq,\"one\ntwo\"\nafter,it\n",
       {"1:a,b|say \"hi\"", "2:q|one\ntwo", "4:after|it"},
       {}},
      {"QuotesInsideAndAfterAField", "ab\"c,d\n\"e\"f,g\n", {"1:ab\"c|d", "2:ef|g"}, {}},
      {"UnclosedQuote", "a,b\nc,\"d\ne,f\n", {"1:a|b"}, {"2:a quoted field is never closed"}},
  };
  for (const CsvReadCase& row : cases) {
    SCOPED_TRACE(row.name);
    // The header is ruled out, so that the first record of a row is taken for data whatever it
    // holds.
    const cli::ImportedRecords read =
        cli::ReadPhraseRecords(cli::PhraseFormat::kCsv, row.text, cli::HeaderRow::kAbsent);
    EXPECT_EQ(RecordsInBrief(read), row.records);
    std::vector<std::string> problems;
    for (const cli::ImportProblem& problem : read.problems) {
      problems.push_back(std::to_string(problem.line) + ":" + problem.message);
    }
    EXPECT_EQ(problems, row.problems);
  }
}

// The texts that a format decodes are kept apart from the file, and stay where the records point
// at them however many come after, short ones and long ones alike.
TEST(ImportedRecords, DecodedTextsStayWhereTheRecordsPointAsMoreCome) {
  // Pairs a format with two functions: one writes an input line whose phrase has to be decoded,
  // the other gives the phrase that decoding must produce. The lambdas capture nothing, which lets
  // them convert to plain function pointers.
  struct Format {
    cli::PhraseFormat format;
    std::string (*line)(const std::string& comp, const std::string& phrase);
    std::string (*phraseRead)(const std::string& phrase);
  };
  const Format formats[] = {
      {cli::PhraseFormat::kFcitx5,
       [](const std::string& comp, const std::string& phrase) {
         // Ends the phrase with two backslashes, which are read as one. The decoded text is thus
         // not found as such in the file and has to be stored elsewhere.
         return comp + " " + phrase + "\\\\\n";
       },
       [](const std::string& phrase) { return phrase + "\\"; }},
      {cli::PhraseFormat::kCsv,
       [](const std::string& comp, const std::string& phrase) {
         // Of the three quotes after the phrase, the first two stand for one quote and the third
         // closes the field.
         return comp + ",\"" + phrase + "\"\"\"\n";
       },
       [](const std::string& phrase) { return phrase + "\""; }},
  };
  for (const Format& format : formats) {
    std::string text;
    std::vector<std::string> expected;
    // Phrases of 0 to 39 letters come round again and again over 300 records. Record 41 has one
    // letter and is expected as "42:k41|p" followed by the format's extra character, its line
    // being one more than its index.
    for (int i = 0; i < 300; ++i) {
      const std::string comp = "k" + std::to_string(i);
      const std::string phrase(static_cast<size_t>(i % 40), 'p');
      text += format.line(comp, phrase);
      expected.push_back(std::to_string(i + 1) + ":" + comp + "|" + format.phraseRead(phrase));
    }
    const cli::ImportedRecords read =
        cli::ReadPhraseRecords(format.format, text, cli::HeaderRow::kAbsent);
    // The records are looked at after the last one has been read, so a text that moved when a
    // later one was stored would show as a wrong phrase.
    EXPECT_EQ(RecordsInBrief(read), expected);
  }
}

// An empty err also stands for status 0 and a non-empty one for status 1. In file, "<missing>"
// means that no phrase file was made.
struct ImportCase {
  const char* name;
  const char* format;
  std::string input;
  std::vector<std::string> extraArguments;
  std::string err;  // every record that makes no entry, with its line
  std::string file;
};

// One bad record does not keep the others out: the good ones of the same input are still saved,
// and the messages come in the order of the records. An input that is not valid JSON, or not an
// array, gives one message and no entries at all, even where a record before the error was
// complete.
TEST_F(FormatTest, ImportTellsEachRecordThatMakesNoEntry) {
  const ImportCase cases[] = {
      {"Fcitx5",
       "fcitx5",
       "ty   thank you  \n\nAbc alpha\nhw\nlong " + std::string(1001, 'x') + "\n",
       {},
       "tarnel-phrases: in:3: left out \"Abc\": a comp has no capitals; --lowercase makes them "
       "small\n"
       "tarnel-phrases: in:4: no phrase after the key\n"
       "tarnel-phrases: in:5: left out \"long\": the phrase is longer than 1000 bytes (1001)\n",
       "ty = thank you\r\n"},
      {"ReasonsForRefusedRecords",
       "fcitx5",
       "slightly_smiling_face x\n" + std::string(21, 'a') + " x\nlead \"  two leading\"\n",
       {},
       "tarnel-phrases: in:1: left out \"slightly_smiling_face\": the comp has \"_\", a "
       "character outside a-z, \".\" and \"-\"\n"
       "tarnel-phrases: in:2: left out \"" +
           std::string(21, 'a') +
           "\": the comp is longer than 20 bytes (21)\n"
           "tarnel-phrases: in:3: left out \"lead\": the phrase begins with a blank (a space or a "
           "tab), which the phrase file does not keep: the blanks after \"=\" are read as part "
           "of the separator\n",
       "<missing>"},
      {"CsvWithByteOrderMark",
       "csv",
       "\xEF\xBB\xBF"
       "comp,phrase\r\nty,thank you\r\n",
       {},
       "",
       "ty = thank you\r\n"},
      {"Lowercase", "fcitx5", "Abc alpha\n", {"--lowercase"}, "", "abc = alpha\r\n"},
      {"Rime",
       "rime",
       "# Rime table\n#@/db_name\tcustom_phrase.txt\nthank you\tty\t1\nhello\thw\nbad\n"
       "a\tb\tc\td\n",
       {},
       "tarnel-phrases: in:5: expected phrase<TAB>code, found no tab\n"
       "tarnel-phrases: in:6: expected phrase<TAB>code<TAB>weight, found more tabs\n",
       "hw = hello\r\nty = thank you\r\n"},
      {"Tsv",
       "tsv",
       "comp\tphrase\r\nty\tthank you\r\nnotab\r\n1a\tx\r\n",
       {},
       "tarnel-phrases: in:3: expected comp<TAB>phrase, one tab\n"
       "tarnel-phrases: in:4: left out \"1a\": the comp has \"1\", a character outside a-z, "
       "\".\" and \"-\"\n",
       "ty = thank you\r\n"},
      {"Csv",
       "csv",
       "comp,phrase\nty,\"thank\nyou\"\nhw,hello,world\nab,\"open\n",
       {},
       "tarnel-phrases: in:2: left out \"ty\": the phrase holds a line break or a Ctrl-Z, which "
       "the phrase file cannot keep\n"
       "tarnel-phrases: in:4: expected two fields, comp and phrase, found 3\n"
       "tarnel-phrases: in:5: a quoted field is never closed\n",
       "<missing>"},
      {"Json",
       "json",
       "[\n  {\"comp\": \"ty\", \"phrase\": \"thank you\"},\n  {\"comp\": \"hw\"},\n  7,\n"
       "  {\"comp\": \"\", \"phrase\": \"x\"}\n]\n",
       {},
       "tarnel-phrases: in:3: expected an object with the strings \"comp\" and \"phrase\"\n"
       "tarnel-phrases: in:4: expected an object with the strings \"comp\" and \"phrase\"\n"
       "tarnel-phrases: in:5: left out \"\": the comp is empty\n",
       "ty = thank you\r\n"},
      {"JsonArrayElementsKeepTheirLines",
       "json",
       "[\n  [\"ty\",\n   \"thank you\"],\n  {\"comp\": \"hw\", \"phrase\": \"hello\",\n"
       "   \"extra\": [1, {\"comp\": 2}]},\n  {\"comp\": [\"ab\"], \"phrase\": \"x\"},\n"
       "  {\"phrase\": \"y\",\n   \"comp\": \"cd\"}\n]\n",
       {},
       "tarnel-phrases: in:2: expected an object with the strings \"comp\" and \"phrase\"\n"
       "tarnel-phrases: in:6: expected an object with the strings \"comp\" and \"phrase\"\n",
       "cd = y\r\nhw = hello\r\n"},
      {"JsonDuplicateKeys",
       "json",
       "[\n  {\"comp\": \"ty\", \"phrase\": \"thanks\", \"phrase\": \"thank you\"},\n"
       "  {\"comp\": \"hw\", \"note\": 1, \"note\": 2, \"phrase\": \"hello\"},\n"
       "  {\"comp\": \"ab\", \"phrase\": \"x\", \"x\": {\"a\": 1, \"a\": 2}}\n]\n",
       {},
       "tarnel-phrases: in:2: the key \"phrase\" is given twice in the record\n"
       "tarnel-phrases: in:3: the key \"note\" is given twice in the record\n",
       "ab = x\r\n"},
      {"JsonOfOneLineNumbersTheRecords",
       "json",
       "[{\"comp\": \"ty\", \"phrase\": \"thank you\"}, 7, {\"comp\": \"A\", \"phrase\": \"b\"}]\n",
       {},
       "tarnel-phrases: in, record 2: expected an object with the strings \"comp\" and "
       "\"phrase\"\n"
       "tarnel-phrases: in, record 3: left out \"A\": a comp has no capitals; --lowercase makes "
       "them small\n",
       "ty = thank you\r\n"},
      {"JsonNotAnArray",
       "json",
       "{\"comp\": \"ty\",\n \"phrase\": \"thank you\"}\n",
       {},
       "tarnel-phrases: in:1: expected an array of {\"comp\": ..., \"phrase\": ...}\n",
       "<missing>"},
      {"JsonNumberTooLarge",
       "json",
       "[\n  1e99999\n]\n",
       {},
       "tarnel-phrases: in:2: not valid JSON: number overflow parsing '1e99999'\n",
       "<missing>"},
      {"JsonSyntax",
       "json",
       "[\n  {\"comp\": \"ty\",\n  \"phrase\": }\n]\n",
       {},
       "tarnel-phrases: in:3: not valid JSON: parse error at line 3, column 13: syntax error "
       "while parsing value - unexpected '}'; expected '[', '{', or a literal\n",
       "<missing>"},
  };
  for (const ImportCase& row : cases) {
    SCOPED_TRACE(row.name);
    const ToolResult result = ImportIntoANewFile(row.format, row.input, row.extraArguments);
    EXPECT_EQ(result.err, row.err);
    // Anything told on the error output makes the status 1, even if other entries were saved.
    EXPECT_EQ(result.status, row.err.empty() ? 0 : 1);
    EXPECT_EQ(ReadFile("userdef.txt"), row.file);
  }
}

// Within one file, the first phrase for a key is its input method's top candidate: the one
// taken. The later ones are no conflicts with the phrase file, and are counted apart.
TEST_F(FormatTest, ImportTakesTheFirstOfSeveralPhrasesForAKey) {
  WriteFile("userdef.txt", "ty = thank you\r\n");
  WriteFile("in.tsv", "ty\tthanks\nhw\thello\nHW\tshouted\nhw\thi\nty\tta\nbad key\tx\n");
  const ToolResult result =
      RunTool({"import", "--file", "userdef.txt", "--from", "tsv", "in.tsv", "--prefer", "theirs"});
  // The first "ty" differs from the phrase in the file, which is the one conflict, and --prefer
  // theirs settles it in favour of the import. The 2 left out are "HW" and "bad key"; the two
  // further phrases have their own count. Of six records, one is added and one replaced.
  EXPECT_EQ(result.out,
            "in.tsv:1: conflict over ty: replaced \"thank you\" with \"thanks\"\n"
            "in.tsv:2: added hw = hello\n"
            "userdef.txt: 1 added, 1 replaced, 1 conflict, 2 further phrases for a comp, 2 left "
            "out; saved\n");
  // Each message about a further phrase gives the line of the one taken, so that a user can find
  // both.
  EXPECT_EQ(result.err,
            "tarnel-phrases: in.tsv:3: left out \"HW\": a comp has no capitals; --lowercase makes "
            "them small\n"
            "tarnel-phrases: in.tsv:4: left out a further phrase for \"hw\": the first, at line 2, "
            "is the one taken\n"
            "tarnel-phrases: in.tsv:5: left out a further phrase for \"ty\": the first, at line 1, "
            "is the one taken\n"
            "tarnel-phrases: in.tsv:6: left out \"bad key\": the comp has \" \", a character "
            "outside a-z, \".\" and \"-\"\n");
  // The file is saved, yet the status is 1 because records were left out.
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(ReadFile("userdef.txt"), "hw = hello\r\nty = thanks\r\n");
}

// Here out holds just the lines about records; the closing summary is the same for each row and is
// added by the test.
struct HeaderCase {
  const char* name;
  const char* format;
  std::string input;
  std::vector<std::string> extraArguments;
  std::string out;  // what import tells on its output
  std::string file;
};

// A first record of column names is a header; --header and --no-header decide where the guess
// is wrong.
TEST_F(FormatTest, ImportSkipsAHeaderRowOfColumnNames) {
  // The message gives the option that undoes the guess, and it is expected for a forced header as
  // well.
  const std::string skipped =
      "in:1: a header row of column names, skipped (--no-header takes it as an entry)\n";
  const HeaderCase cases[] = {
      {"CsvCapitals",
       "csv",
       "Comp,Phrase\r\nty,thank you\r\n",
       {},
       skipped + "in:2: added ty = thank you\n",
       "ty = thank you\r\n"},
      {"TsvCapitals",
       "tsv",
       "COMP\tPHRASE\nty\tthank you\n",
       {},
       skipped + "in:2: added ty = thank you\n",
       "ty = thank you\r\n"},
      {"OtherNames",
       "csv",
       "Key,Value\nty,thank you\n",
       {},
       skipped + "in:2: added ty = thank you\n",
       "ty = thank you\r\n"},
      {"NoHeader",
       "tsv",
       "code\tword\n",
       {"--no-header"},
       "in:1: added code = word\n",
       "code = word\r\n"},
      {"ForcedHeader",
       "csv",
       "ab,first\nty,thank you\n",
       {"--header"},
       skipped + "in:2: added ty = thank you\n",
       "ty = thank you\r\n"},
      {"AnEntryThatLooksLikeNone",
       "tsv",
       "ty\tthank you\n",
       {},
       "in:1: added ty = thank you\n",
       "ty = thank you\r\n"},
  };
  for (const HeaderCase& row : cases) {
    SCOPED_TRACE(row.name);
    const ToolResult result = ImportIntoANewFile(row.format, row.input, row.extraArguments);
    // Each input is made to give exactly one new entry, so that one summary fits all the rows.
    EXPECT_EQ(result.out, row.out + "userdef.txt: 1 added, 0 replaced, 0 conflicts; saved\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadFile("userdef.txt"), row.file);
  }
}

// Rime's dictionaries separate a code's syllables with spaces, after a YAML header.
TEST_F(FormatTest, ImportJoinsRimeSyllablesWhenAsked) {
  WriteFile("in.dict.yaml",
            "# a dictionary\n---\nname: tiny\nversion: \"1\"\n...\n\n"
            "\xE6\xB3\xA2\tbo\t1\n\xE8\x8A\xB1\xE6\xB3\xA2\thua bo\n");
  ToolResult result =
      RunTool({"import", "--file", "userdef.txt", "--from", "rime", "in.dict.yaml"});
  EXPECT_EQ(result.err,
            "tarnel-phrases: in.dict.yaml:8: left out \"hua bo\": the code has spaces between its "
            "syllables, which a comp cannot hold; --join-syllables takes it without them\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(ReadFile("userdef.txt"), "bo = \xE6\xB3\xA2\r\n");
  // The same file is imported again, this time joining the syllables. "bo" is already there with
  // the same phrase, which is neither an addition nor a conflict, so "huabo" is the one entry
  // reported.
  result = RunTool(
      {"import", "--file", "userdef.txt", "--from", "rime", "--join-syllables", "in.dict.yaml"});
  EXPECT_EQ(result.out,
            "in.dict.yaml:8: added huabo = \xE8\x8A\xB1\xE6\xB3\xA2\n"
            "in.dict.yaml: 1 code of syllables taken without the spaces between them\n"
            "userdef.txt: 1 added, 0 replaced, 0 conflicts; saved\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

// The warning is given once for all such comps, with their number and the first of them. It leaves
// nothing out, so all three entries are written and the status stays 0.
TEST_F(FormatTest, RimeExportWarnsOfCompsStockSchemasCannotType) {
  WriteFile("userdef.txt", "a-b = x\r\na.c = y\r\nab = z\r\n");
  const ToolResult result = RunTool({"export", "--file", "userdef.txt", "--to", "rime", "out"});
  EXPECT_EQ(result.err,
            "tarnel-phrases: userdef.txt: 2 comps hold \".\" or \"-\" (the first: \"a-b\"), which "
            "stock Rime schemas do not type; written all the same, for a schema whose alphabet "
            "has them\n");
  EXPECT_EQ(result.out, "out: 3 entries written, 0 left out\n");
  EXPECT_EQ(result.status, 0);
}

// --install writes into the input method's directories, and only over files of its own.
class InstallTest : public FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    // The skip returns from SetUp before any variable is saved or changed. gtest still calls
    // TearDown, which then finds m_saved empty and has nothing to restore.
    if (kOnWindows) {
      GTEST_SKIP() << "fcitx5 and librime keep their data in the XDG directories of Linux";
    }
    // All three values are saved before the first is changed. They are copied, since the text
    // getenv points at may not survive a change of the environment, and a variable that is not set
    // is kept apart from one that is empty.
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "DBUS_SESSION_BUS_ADDRESS"}) {
      const char* value = std::getenv(variable);
      m_saved.emplace_back(variable,
                           value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    // The tool looks for the data of the input methods below these two, so the tests write into
    // their own directory and not into that of the user who runs them.
    SetTestEnvironment("XDG_DATA_HOME", m_directory.File("data").c_str());
    SetTestEnvironment("XDG_CONFIG_HOME", m_directory.File("config").c_str());
    // No session bus: the reload is told as not done, and nothing is started.
    SetTestEnvironment("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    // One entry with a backslash, so that the installed file shows whether the escaping of the
    // format was applied.
    WriteFile("userdef.txt", "bs = C:\\new\r\n");
  }
  void TearDown() override {
    // Puts the variables back before the base class cleans up. One that was not set is passed as
    // null; an empty string would leave it set.
    for (const auto& [variable, value] : m_saved) {
      if (value) {
        SetTestEnvironment(variable, value->c_str());
      } else {
        SetTestEnvironment(variable, nullptr);
      }
    }
    FormatTest::TearDown();
  }

  // The names are pointers to the literals in SetUp, which last as long as the program; the values
  // are copies.
  std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

TEST_F(InstallTest, Fcitx5IntoItsQuickPhraseDirectory) {
  // Nothing has made this directory yet, so the install has to create the path down to it.
  const std::string path = m_directory.File("data/fcitx5/data/quickphrase.d/tarnel-phrases.mb");
  ToolResult result = RunTool({"export", "--file", "userdef.txt", "--to", "fcitx5", "--install"});
  EXPECT_EQ(result.out, path +
                            ": 1 entry installed, 0 left out; there is no session bus to ask "
                            "fcitx5 on, so fcitx5 reads them when it starts\n");
  EXPECT_EQ(result.status, 0);
  // The first line marks the file as one of the tool's own. A later install looks for that line to
  // decide whether it may replace the file.
  EXPECT_EQ(ReadFileBytes(path), "#written-by-tarnel-phrases\nbs C:\\\\new\n");
  // Once more over its own file; never over one it did not write.
  result = RunTool({"export", "--file", "userdef.txt", "--to", "fcitx5", "--install"});
  EXPECT_EQ(result.status, 0);
  // Stands for a file the user wrote: it has no marker line, so the next install must refuse it
  // and leave its bytes as they are.
  WriteFileBytes(path, "bs mine\n");
  result = RunTool({"export", "--file", "userdef.txt", "--to", "fcitx5", "--install"});
  EXPECT_EQ(result.err, "tarnel-phrases: " + path +
                            ": is no file of tarnel-phrases (its first line is not "
                            "#written-by-tarnel-phrases); left as it is, nothing written\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(ReadFileBytes(path), "bs mine\n");
}

TEST_F(InstallTest, RimeIntoEachUserDirectoryFound) {
  // Unlike fcitx5's directory, a Rime directory is not created: its being there is what tells that
  // Rime is in use. With neither of the two present, the message names both places that were
  // tried.
  ToolResult result = RunTool({"export", "--file", "userdef.txt", "--to", "rime", "--install"});
  EXPECT_EQ(result.err, "tarnel-phrases: --install: found no Rime user directory (" +
                            m_directory.File("data/fcitx5/rime") + " for fcitx5-rime, " +
                            m_directory.File("config/ibus/rime") +
                            " for ibus-rime); nothing written\n");
  EXPECT_EQ(result.status, 1);
  // Makes the two user directories that the install looks for; the file written next relies on the
  // second being there.
  ASSERT_TRUE(PrepareSaveDirectory(m_directory.File("data/fcitx5/rime/x")));
  ASSERT_TRUE(PrepareSaveDirectory(m_directory.File("config/ibus/rime/x")));
  const std::string own = m_directory.File("config/ibus/rime/custom_phrase.txt");
  // One directory holds a custom_phrase.txt without the marker and the other holds none, so a
  // single run has to write into one and refuse the other.
  WriteFileBytes(own, "mine\tmy\n");
  result = RunTool({"export", "--file", "userdef.txt", "--to", "rime", "--install"});
  const std::string ours = m_directory.File("data/fcitx5/rime/custom_phrase.txt");
  EXPECT_EQ(result.out, ours +
                            ": 1 entry installed, 0 left out\nRime uses the phrases once deployed "
                            "again: choose Deploy in its menu, or restart the input method.\n");
  // The refusal does not undo or prevent the install in the other directory, but it does make the
  // status 1.
  EXPECT_EQ(result.err, "tarnel-phrases: " + own +
                            ": is no file of tarnel-phrases (its first line is not "
                            "#written-by-tarnel-phrases); left as it is, nothing written\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(ReadFileBytes(own), "mine\tmy\n");
  // The marker line has 27 bytes with its line feed and "# Rime table" has 13, together the 40
  // compared. The marker must come before Rime's own header, because the check looks at the first
  // line.
  EXPECT_EQ(ReadFileBytes(ours).substr(0, 40), "#written-by-tarnel-phrases\n# Rime table\n");
}

}  // namespace
