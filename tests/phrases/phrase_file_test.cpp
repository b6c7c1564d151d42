/*
 * Checks the path of phrases from file to table and back: which lines a Load takes, in what form a
 * Save writes them, and what survives the round trip. Most tests write raw bytes to userdef.txt in
 * a temporary directory, load them into a fresh CPhraseTable, and compare either its contents or
 * the bytes that a Save leaves. Load takes LF or CRLF line ends in any order of lines, while Save
 * writes entries sorted by comp, with " = " between the parts and CRLF at the end. The last tests
 * cover a file of 100000 lines and a Load during which allocations fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "container/allocation.h"
#include "phrases/phrase_table.h"
#include "table_contents.h"
#include "test_files.h"
#include "tests/named_case.h"

namespace {

// A directory holding the phrase file, empty at the start of each test.
class PhraseFileTest : public testing::Test {
 protected:
  std::string FilePath() const { return m_directory.File("userdef.txt"); }

  // Loads `bytes` as the phrase file into a fresh table, saves it and returns what was saved.
  std::string LoadAndSave(const std::string& bytes, int32_t* taken) {
    WriteFileBytes(FilePath(), bytes);
    CPhraseTable table;
    *taken = table.Load(FilePath().c_str());
    // The helper returns a value, so it can use only the EXPECT forms: a fatal ASSERT needs a
    // function returning void.
    EXPECT_EQ(table.Verify(), nullptr);
    EXPECT_EQ(table.Save(FilePath().c_str()), 1);
    // Save wrote over the input under the same name, so these bytes are Save's work and not the
    // text written above.
    return ReadFileBytes(FilePath());
  }

  TemporaryDirectory m_directory;
};

struct FileCase : NamedCase {
  std::string bytes;
  // What Load returns: the number of entries it added, not the number of lines it read.
  int32_t taken;
  std::string saved;
};

class FileLines : public PhraseFileTest, public testing::WithParamInterface<FileCase> {};

TEST_P(FileLines, LoadThenSaveGivesTheSortedFile) {
  int32_t taken = -1;
  EXPECT_EQ(LoadAndSave(GetParam().bytes, &taken), GetParam().saved);
  EXPECT_EQ(taken, GetParam().taken);
}

// The longest comp and the longest phrase that are accepted. Written with " = " between them they
// make a line of 20 + 3 + 1000 = 1023 bytes.
const std::string kComp20(20, 'c');
const std::string kPhrase1000(1000, 'p');

// In OverlongLineInPieces "a = " and 1095 x make 1099 bytes, which Load takes as one piece. Its
// phrase is over 1000 bytes and is refused, and the rest, "zz = tail", is then read like a line of
// its own. A byte order mark at the start is set aside and written back by Save, even when the
// line behind it is a comment. Further down the same three bytes are just part of a comp, and
// their line is rejected.
INSTANTIATE_TEST_SUITE_P(
    Grammar, FileLines,
    testing::Values(
        FileCase{"EmptyFile", "", 0, ""},
        FileCase{"SeparatorsNormalised", "abc=def\nabd = def\nabe   =def\nabf\t=\t\tdef\n", 4,
                 "abc = def\r\nabd = def\r\nabe = def\r\nabf = def\r\n"},
        FileCase{"AnyOrderComesOutSorted", "b = 2\r\na.b = 3\r\na = 1\r\n", 3,
                 "a = 1\r\na.b = 3\r\nb = 2\r\n"},
        FileCase{"FirstOfEqualCompsWins", "abc = first\nabd = x\nabc = second\n", 2,
                 "abc = first\r\nabd = x\r\n"},
        FileCase{"RepeatedLastCompSkipped", "abc = first\nabc = second\n", 1, "abc = first\r\n"},
        FileCase{"CommentsAndRejectedLinesSkipped",
                 "# comment\nABC = x\na1 = x\n  abc = x\n  # x\nok = y\n\n", 1, "ok = y\r\n"},
        FileCase{"LeadingDotTaken", ".abc = x\n", 1, ".abc = x\r\n"},
        FileCase{"EmptyCompSortsFirst", "b = y\n= x\n", 2, " = x\r\nb = y\r\n"},
        FileCase{"EmptyPhrases", "abc =\nabd =  \n", 2, "abc = \r\nabd = \r\n"},
        FileCase{"TrailingBlanksKept", "abc = x  \n", 1, "abc = x  \r\n"},
        FileCase{"LoneCrKept", "abc = x\ry\r\n", 1, "abc = x\ry\r\n"},
        FileCase{"LongestLines", kComp20 + " = " + kPhrase1000 + "\n" + kComp20 + "c = x\n", 1,
                 kComp20 + " = " + kPhrase1000 + "\r\n"},
        FileCase{"TooLongPhraseRejected", "a = " + kPhrase1000 + "p\n", 0, ""},
        FileCase{"OverlongLineInPieces", "a = " + std::string(1095, 'x') + "zz = tail\n", 1,
                 "zz = tail\r\n"},
        FileCase{"CtrlZEndsTheFile",
                 "a = 1\n\x1a"
                 "b = 2\n",
                 1, "a = 1\r\n"},
        FileCase{"ByteOrderMarkKept",
                 "\xEF\xBB\xBF"
                 "a = 1\r\nb = 2\r\n",
                 2,
                 "\xEF\xBB\xBF"
                 "a = 1\r\nb = 2\r\n"},
        FileCase{"ByteOrderMarkBeforeAComment", "\xEF\xBB\xBF# c\r\na = 1\r\n", 1,
                 "\xEF\xBB\xBF"
                 "a = 1\r\n"},
        FileCase{"ByteOrderMarkOnlyAtTheStart",
                 "a = 1\n\xEF\xBB\xBF"
                 "b = 2\n",
                 1, "a = 1\r\n"}),
    CaseName());

TEST_F(PhraseFileTest, SavedFileLoadsAndSavesToTheSameBytes) {
  CPhraseTable table;
  // The comps go in unsorted, and the phrases hold what a parser could trip over: high bytes, a
  // second "=", a "#", a tab, trailing blanks, an empty comp and an empty phrase.
  ASSERT_GE(table.Add("zeta", "last \xE4\xBD\xA0\xE5\xA5\xBD"), 0);
  ASSERT_GE(table.Add("alpha", "first = # \t tabbed  "), 0);
  ASSERT_GE(table.Add("", "empty comp"), 0);
  ASSERT_GE(table.Add("mid", ""), 0);
  ASSERT_GE(table.Add(kComp20.c_str(), kPhrase1000.c_str()), 0);
  ASSERT_EQ(table.Save(FilePath().c_str()), 1);
  const std::string first = ReadFileBytes(FilePath());

  CPhraseTable loaded;
  EXPECT_EQ(loaded.Load(FilePath().c_str()), 5);
  EXPECT_EQ(ContentsOf(loaded), ContentsOf(table));
  ASSERT_EQ(loaded.Save(FilePath().c_str()), 1);
  EXPECT_EQ(ReadFileBytes(FilePath()), first);
}

// The phrase rule refuses exactly the bytes that do not come back from the file, and a CR,
// which comes back here but ends a line for most other programs.
TEST_F(PhraseFileTest, EveryBytePhrasesMayHoldComesBackFromTheFile) {
  // Starts at 1 because Add takes a C string, in which a NUL would end the phrase.
  for (int code = 1; code < 256; ++code) {
    // The tested byte stands between two letters, so the separate rule about leading blanks does
    // not come into play.
    const std::string phrase = std::string("a") + static_cast<char>(code) + "b";
    CPhraseTable table;
    const bool accepted = table.Add("k", phrase.c_str()) >= 0;
    if (code == '\r') {
      EXPECT_FALSE(accepted);
      continue;
    }
    if (accepted) {
      ASSERT_EQ(table.Save(FilePath().c_str()), 1);
    } else {
      // Add has refused the phrase, so Save cannot write it. The line is put into the file by hand
      // to learn what Load would have made of it.
      WriteFileBytes(FilePath(), "k = " + phrase + "\r\n");
    }
    CPhraseTable loaded;
    loaded.Load(FilePath().c_str());
    // The whole table must equal the one entry. With a line feed, "k = a" is taken and "b" is left
    // as a line without "=", so k holds "a" and the comparison fails, in agreement with the
    // refusal.
    const bool cameBack = ContentsOf(loaded) == Contents{{"k", phrase}};
    EXPECT_EQ(accepted, cameBack) << "byte " << code;
  }
}

TEST_F(PhraseFileTest, LeadingBlanksOfAPhraseAreRefusedSinceLoadWouldDropThem) {
  CPhraseTable table;
  EXPECT_EQ(table.Add("abc", "  x"), CPhraseTable::kBadPhrase);
  ASSERT_EQ(table.Add("abc", "x"), 0);
  EXPECT_EQ(table.Modify("abc", "\tx"), CPhraseTable::kBadPhrase);
  // The blanks after "=" count as part of the separator, so Load stores "x". A phrase that really
  // began with blanks would come back without them.
  WriteFileBytes(FilePath(), "abc =   x\r\n");
  CPhraseTable loaded;
  ASSERT_EQ(loaded.Load(FilePath().c_str()), 1);
  EXPECT_EQ(ContentsOf(loaded), (Contents{{"abc", "x"}})) << "the file's bytes stay as they are";
}

TEST_F(PhraseFileTest, EmptyTableSavesAnEmptyFile) {
  CPhraseTable table;
  ASSERT_EQ(table.Save(FilePath().c_str()), 1);
  EXPECT_EQ(ReadFileBytes(FilePath()), "");
  EXPECT_EQ(table.Load(FilePath().c_str()), 0);
  EXPECT_EQ(table.m_count, 0);
}

TEST_F(PhraseFileTest, MissingFileLoadsNothingAndChangesNothing) {
  CPhraseTable table;
  ASSERT_EQ(table.Add("abc", "x"), 0);
  EXPECT_EQ(table.Load(FilePath().c_str()), 0);
  EXPECT_EQ(table.Load(m_directory.path().c_str()), 0) << "a directory cannot be opened";
  // The flag was set by the Add. A Load that could open nothing must leave it set, whereas one
  // that reads a file clears it.
  EXPECT_EQ(table.m_modified, 1);
  EXPECT_EQ(ContentsOf(table), (Contents{{"abc", "x"}}));
}

TEST_F(PhraseFileTest, LoadMergesWithEntriesPresentWinningAndClearsTheFlag) {
  WriteFileBytes(FilePath(), "abc = from file\nabd = new\n");
  CPhraseTable table;
  ASSERT_EQ(table.Add("abc", "typed"), 0);
  // Only "abd" counts as taken. The file's line for "abc" meets an entry that is already there and
  // is dropped.
  EXPECT_EQ(table.Load(FilePath().c_str()), 1);
  EXPECT_EQ(ContentsOf(table), (Contents{{"abc", "typed"}, {"abd", "new"}}));
  EXPECT_EQ(table.m_modified, 0);
}

TEST_F(PhraseFileTest, SaveLeavesTheTableAndItsFlagAlone) {
  CPhraseTable table;
  ASSERT_EQ(table.Add("abc", "x"), 0);
  ASSERT_EQ(table.Save(FilePath().c_str()), 1);
  EXPECT_EQ(table.m_modified, 1);
  EXPECT_EQ(ContentsOf(table), (Contents{{"abc", "x"}}));
  // Nothing but the phrase file itself may remain in the directory once Save has returned.
  EXPECT_EQ(ListDirectory(m_directory.path()), std::vector<std::string>{"userdef.txt"});
}

TEST_F(PhraseFileTest, ShuffledLinesLoadIntoTheSortedTable) {
  constexpr int kLines = 100000;
  std::vector<int> order(kLines);
  for (int number = 0; number < kLines; ++number) order[static_cast<size_t>(number)] = number;
  // The fixed seed makes a failing order repeatable.
  std::shuffle(order.begin(), order.end(), std::mt19937(20261222));
  std::string file;
  std::string sorted;
  for (int number : order) file += GeneratedComp(number) + " = " + GeneratedPhrase(number) + "\n";
  for (int number = 0; number < kLines; ++number) {
    sorted += GeneratedComp(number) + " = " + GeneratedPhrase(number) + "\r\n";
  }
  WriteFileBytes(FilePath(), file);

  CPhraseTable table;
  ASSERT_EQ(table.Load(FilePath().c_str()), kLines);
  ASSERT_EQ(table.Verify(), nullptr);
  for (int number = 0; number < kLines; number += 997) {
    // GeneratedComp rises with its number, so after sorting an entry's index equals that number.
    // Steps of 997 check 101 of the 100000 entries.
    ASSERT_EQ(table.Find(GeneratedComp(number).c_str()), number);
    ASSERT_EQ(std::string(table.GetAt(number)->phrase), GeneratedPhrase(number));
  }
  ASSERT_EQ(table.Save(FilePath().c_str()), 1);
  // Comparing inside EXPECT_TRUE keeps a failure from printing both files in full.
  EXPECT_TRUE(ReadFileBytes(FilePath()) == sorted) << "the saved file is not the sorted one";
}

// Whichever allocation fails, Load drops that one line, frees its copy and goes on.
TEST_F(PhraseFileTest, LoadWithoutMemoryDropsOnlyTheLineConcerned) {
  std::string file;
  Contents all;
  for (int number = 0; number < 4; ++number) {
    file += GeneratedComp(number) + " = " + GeneratedPhrase(number) + "\n";
    all.emplace_back(GeneratedComp(number), GeneratedPhrase(number));
  }
  WriteFileBytes(FilePath(), file);
  allocation::Disarm();
  {
    CPhraseTable table;
    ASSERT_EQ(table.Load(FilePath().c_str()), 4);
  }
  // Disarm returns how many allocations were made since the count was last reset. The Load without
  // faults thus tells how many there are to fail, one by one, in the loop below.
  const uint64_t allocations = allocation::Disarm();
  for (uint64_t failing = 1; failing <= allocations; ++failing) {
    SCOPED_TRACE("allocation " + std::to_string(failing) + " fails");
    CPhraseTable table;
    // Set beforehand to show that Load clears the flag even when it had to drop a line.
    table.m_modified = 1;
    allocation::FailNth(failing);
    const int32_t taken = table.Load(FilePath().c_str());
    allocation::Disarm();
    EXPECT_EQ(taken, 3);
    EXPECT_EQ(table.m_skippedLineCount, 1) << "a Save would leave the line out";
    EXPECT_EQ(table.Verify(), nullptr);
    EXPECT_EQ(table.m_modified, 0);
    const Contents loaded = ContentsOf(table);
    // std::includes needs both ranges sorted, which they are by comp. Whichever line was lost, the
    // others must be there with their phrases unharmed.
    EXPECT_TRUE(std::includes(all.begin(), all.end(), loaded.begin(), loaded.end()));
  }
  CPhraseTable table;
  // With the second argument true the failure is lasting: the first allocation fails and so do
  // those after it.
  allocation::FailNth(1, true);
  EXPECT_EQ(table.Load(FilePath().c_str()), 0) << "no memory at all";
  allocation::Disarm();
  EXPECT_EQ(table.m_count, 0);
}

}  // namespace
