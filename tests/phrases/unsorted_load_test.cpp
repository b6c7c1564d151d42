// Load of a file whose lines are out of comp order: the entries wait and go in together,
// sorted. The table, the result and the record of skipped lines must come out as loading
// the lines one insertion each does; that way stays here as the reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "container/allocation.h"
#include "phrases/line_reader.h"
#include "phrases/phrase_table.h"
#include "phrases/skipped_lines.h"
#include "table_contents.h"
#include "test_files.h"
#include "tests/named_case.h"

namespace {

// What Load records besides the table.
struct Outcome {
  int32_t taken;
  int32_t skippedCount;
  int32_t firstSkipped;
  Contents contents;
};

bool IsBlankLine(const char* line) {
  while (*line == ' ' || *line == '\t') ++line;
  return *line == '\0';
}

// Every line into the table with one InsertSorted each, noting what is not taken.
Outcome LoadOneByOne(CPhraseTable& table, const std::string& path) {
  CLineReader reader('#');
  EXPECT_EQ(reader.Open(path.c_str()), 1);
  CSkippedLines skipped;
  reader.NotePassedOverLinesIn(&skipped);
  reader.SkipByteOrderMark();
  char line[CPhraseTable::kLinePieceBytes + 1];
  int32_t taken = 0;
  while (reader.ReadLine(line, sizeof(line)) != nullptr) {
    PhraseEntry entry;
    std::memset(&entry, 0, sizeof(entry));
    if (!CPhraseTable::ParseLine(line, &entry)) {
      if (!IsBlankLine(line)) skipped.Note(reader.LineNumber());
      continue;
    }
    if (table.InsertSorted(entry) >= 0) {
      ++taken;
    } else {
      std::free(entry.phrase);
      skipped.Note(reader.LineNumber());
    }
  }
  return {taken, skipped.Count(), skipped.First(), ContentsOf(table)};
}

Outcome Load(CPhraseTable& table, const std::string& path) {
  const int32_t taken = table.Load(path.c_str());
  return {taken, table.m_skippedLineCount, table.m_firstSkippedLine, ContentsOf(table)};
}

void ExpectSame(const Outcome& outcome, const Outcome& reference) {
  EXPECT_EQ(outcome.taken, reference.taken);
  EXPECT_EQ(outcome.skippedCount, reference.skippedCount);
  EXPECT_EQ(outcome.firstSkipped, reference.firstSkipped);
  EXPECT_EQ(outcome.contents, reference.contents);
}

std::unique_ptr<CPhraseTable> TableHolding(const std::vector<std::string>& comps) {
  auto table = std::make_unique<CPhraseTable>();
  for (const std::string& comp : comps) table->Add(comp.c_str(), "present");
  return table;
}

struct FileCase : NamedCase {
  std::string file;
  std::vector<std::string> present;  // comps in the table before the load
};

const std::string kPieceFill(1095, 'x');

class UnsortedFile : public testing::TestWithParam<FileCase> {};

TEST_P(UnsortedFile, LoadsAsOneInsertionPerLineDoes) {
  TemporaryDirectory directory;
  const std::string path = directory.File("userdef.txt");
  WriteFileBytes(path, GetParam().file);
  auto reference = TableHolding(GetParam().present);
  auto table = TableHolding(GetParam().present);
  table->m_modified = 1;
  ExpectSame(Load(*table, path), LoadOneByOne(*reference, path));
  EXPECT_EQ(table->Verify(), nullptr);
  EXPECT_EQ(table->m_modified, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnsortedFile,
    testing::Values(
        FileCase{"OutOfOrderFromTheSecondLine", "b = 2\na = 1\nc = 3\n", {}},
        FileCase{"OnlyTheLastLineOutOfOrder", "b = 2\nc = 3\nd = 4\na = 1\n", {}},
        FileCase{"TheFirstOfRepeatedCompsWins", "c = 1\na = 2\nc = 3\na = 4\nb = 5\nc = 6\n", {}},
        FileCase{"ARepeatBeforeTheFileTurnsWins", "a = 1\nb = 2\na = 3\n", {}},
        FileCase{"EntriesPresentWin", "d = 1\nb = 2\na = 3\nc = 4\n", {"b", "c", "e"}},
        FileCase{
            "CommentsAndBadLinesAmongThem", "z = 1\n# note\ny = 2\nBAD = 3\n\nx = 4\ny = 5\n", {}},
        FileCase{"APrefixSortsFirst", "abcdefghij = 1\nabcdefghi = 2\nabcdefgh = 3\nab = 4\n", {}},
        FileCase{"LongCompsEqualInTheirFirstEightBytes",
                 "abcdefghz = 1\nabcdefghy = 2\nabcdefghz = 3\n",
                 {}},
        FileCase{"PiecesOfAnOverlongLineRepeatingAComp",
                 "m = 1\na = " + kPieceFill + "m = 2\nb = 3\n",
                 {}},
        FileCase{"AnOverlongLineWhoseLaterPieceIsRefused",
                 "m = 1\nb = " + kPieceFill + "#m = 2\nb = 3\n",
                 {}},
        FileCase{"TextBehindCtrlZOnARefusedLine", "b = 1\na = 2\nb = 3\x1a tail\nc = 4\n", {}},
        FileCase{"TextBehindCtrlZOnATakenLine", "b = 1\na = 2\x1a tail\n", {}}),
    CaseName());

// Random files with repeats, comments, bad and blank lines, loaded into tables holding
// entries.
TEST(UnsortedFiles, RandomFilesLoadAsOneInsertionPerLineDoes) {
  TemporaryDirectory directory;
  const std::string path = directory.File("userdef.txt");
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> comp(0, 300);
    std::uniform_int_distribution<int> kind(0, 19);
    std::string file;
    for (int line = 0; line < 2000; ++line) {
      const int what = kind(random);
      if (what == 0) {
        file += "# comment\n";
      } else if (what == 1) {
        file += "NOT A LINE\r\n";
      } else if (what == 2) {
        file += "\n";
      } else {
        file += GeneratedComp(comp(random)) + " = " + std::to_string(line) + "\r\n";
      }
    }
    std::vector<std::string> present;
    for (int number = 0; number < 300; number += 7) present.push_back(GeneratedComp(number));
    WriteFileBytes(path, file);
    auto reference = TableHolding(present);
    auto table = TableHolding(present);
    ExpectSame(Load(*table, path), LoadOneByOne(*reference, path));
    ASSERT_EQ(table->Verify(), nullptr);
  }
}

// Allocations fail while an unsorted file loads into a table holding entries: the entries
// stay, every entry taken comes from a line of its comp, what was taken is counted, and no
// phrase is lost or freed twice (the sanitizer build checks that). Without failures the
// first line of each comp wins. Every allocation is made to fail in turn, so the file is
// kept just large enough for what can go wrong: more lines wait than the first room for
// waiting lines holds, so that room grows while it holds lines, and the table before and
// after the load spans several blocks.
TEST(UnsortedFiles, WithoutMemoryKeepTheTableAndTakeOnlyFirstLines) {
  TemporaryDirectory directory;
  const std::string path = directory.File("userdef.txt");
  constexpr int kLines = 1300;
  constexpr int kComps = 1100;
  std::vector<int> numbers(kLines);
  for (int i = 0; i < kLines; ++i) numbers[i] = i % kComps;
  std::shuffle(numbers.begin(), numbers.end(), std::mt19937(7));
  std::string file;
  std::map<std::string, std::string> firstLines;
  for (int i = 0; i < kLines; ++i) {
    const std::string comp = GeneratedComp(numbers[i]);
    file += comp + " = " + std::to_string(i) + "\n";
    firstLines.emplace(comp, std::to_string(i));
  }
  auto fromItsComp = [&](const std::string& comp, const std::string& phrase) {
    return phrase == "present" || GeneratedComp(numbers[std::stoi(phrase)]) == comp;
  };
  WriteFileBytes(path, file);
  std::vector<std::string> present;
  for (int number = 1; number < kComps; number += 2) present.push_back(GeneratedComp(number));
  const Contents kept = ContentsOf(*TableHolding(present));

  auto loaded = TableHolding(present);
  allocation::Disarm();
  loaded->Load(path.c_str());
  const uint64_t allocations = allocation::Disarm();
  for (const auto& [comp, phrase] : ContentsOf(*loaded)) {
    if (phrase != "present") {
      EXPECT_EQ(phrase, firstLines.at(comp));
    }
  }
  for (const bool afterwards : {false, true}) {
    for (uint64_t failing = 1; failing <= allocations; failing += afterwards ? 1 : 37) {
      SCOPED_TRACE("allocation " + std::to_string(failing) + (afterwards ? " on" : "") + " fails");
      auto table = TableHolding(present);
      allocation::FailNth(failing, afterwards);
      const int32_t taken = table->Load(path.c_str());
      allocation::Disarm();
      ASSERT_EQ(table->Verify(), nullptr);
      ASSERT_EQ(table->m_count, static_cast<int32_t>(kept.size()) + taken);
      const Contents contents = ContentsOf(*table);
      ASSERT_TRUE(std::includes(contents.begin(), contents.end(), kept.begin(), kept.end()));
      for (const auto& [comp, phrase] : contents) ASSERT_TRUE(fromItsComp(comp, phrase)) << comp;
    }
  }
}

}  // namespace
