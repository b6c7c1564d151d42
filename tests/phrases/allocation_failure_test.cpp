// Running out of memory in the table's growing calls: allocation 1, 2, 3 ... fails in turn,
// once or from then on, until the call succeeds. A keyed call that fails leaves the table as
// it was; a Load keeps the table's entries and the lines it could take before memory ran out.
// Under the asan preset LeakSanitizer checks that no failure loses a phrase or a block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "container/allocation.h"
#include "container/block_array.h"
#include "phrases/phrase_table.h"
#include "table_contents.h"
#include "test_files.h"

namespace {

// Everything a failed call must leave as it was; the cursor may move.
struct TableState {
  Contents contents;
  std::vector<uint32_t> blockSizes;
  uint32_t freeSlots;
  int32_t modified;

  bool operator==(const TableState&) const = default;
};

TableState StateOf(CPhraseTable& table) {
  TableState state{ContentsOf(table), {}, table.m_freeSlots, table.m_modified};
  for (const auto* block = table.m_firstBlock; block != nullptr; block = block->next) {
    state.blockSizes.push_back(block->used);
  }
  return state;
}

void PrintTo(const TableState& state, std::ostream* out) {
  *out << state.contents.size() << " entries in " << state.blockSizes.size() << " blocks, "
       << state.freeSlots << " free slots, modified " << state.modified;
}

struct KeyedCase {
  const char* name;
  int entries;  // generated entries in the table before the call
  std::function<int32_t(CPhraseTable&)> call;
  uint64_t allocations;  // what the call needs when nothing fails
};

struct KeyedRun {
  KeyedCase keyed;
  bool failAfterwards;

  std::string Name() const {
    return keyed.name + std::string(failAfterwards ? "FromThenOn" : "Once");
  }
};

void PrintTo(const KeyedRun& run, std::ostream* out) {
  *out << run.Name();
}

class KeyedCallWithoutMemory : public testing::TestWithParam<KeyedRun> {};

TEST_P(KeyedCallWithoutMemory, LeavesTheTableAsItWasUntilItSucceeds) {
  const KeyedCase& keyed = GetParam().keyed;
  auto tableBefore = [&] {
    auto table = std::make_unique<CPhraseTable>();
    AddGenerated(*table, keyed.entries);
    table->m_modified = 0;
    return table;
  };
  const TableState before = StateOf(*tableBefore());
  uint64_t failing = 1;
  for (;; ++failing) {
    SCOPED_TRACE("allocation " + std::to_string(failing) + " fails");
    // A fresh table each time: storage that a failed call kept for later would spare the
    // next call an allocation and hide its failure point.
    auto table = tableBefore();
    allocation::FailNth(failing, GetParam().failAfterwards);
    const int32_t result = keyed.call(*table);
    const uint64_t attempts = allocation::Disarm();
    if (attempts < failing) {
      EXPECT_GE(result, 0);
      EXPECT_EQ(table->Verify(), nullptr);
      EXPECT_EQ(table->m_modified, 1);
      break;
    }
    EXPECT_EQ(result, CPhraseTable::kNoMemory);
    EXPECT_EQ(attempts, failing) << "nothing is asked for after a failure";
    EXPECT_EQ(table->Verify(), nullptr);
    EXPECT_EQ(StateOf(*table), before);
    ASSERT_LT(failing, 10u) << "the call never succeeds";
  }
  EXPECT_EQ(failing - 1, keyed.allocations) << "every allocation was failed in turn";
}

// A comp that sorts between two generated ones, at the place of entry `number`.
std::string CompBefore(int number) {
  std::string comp = GeneratedComp(number);
  comp.back() = static_cast<char>(comp.back() - 1);
  return comp + "z";
}

const KeyedCase kKeyedCases[] = {
    // The copy, the block directory's first room, a block and its items.
    {"AddToTheEmptyTable", 0, [](CPhraseTable& t) { return t.Add("abc", "x"); }, 4},
    {"AddAfterAFullBlock", kBlockCapacity, [](CPhraseTable& t) { return t.Add("zzzz", "x"); }, 3},
    {"AddIntoABlockWithRoom", kBlockCapacity * 4 / 5,
     [](CPhraseTable& t) { return t.Add("aaaaz", "x"); }, 1},
    {"AddSplittingAFullBlock", kBlockCapacity,
     [](CPhraseTable& t) { return t.Add(CompBefore(kBlockCapacity / 2).c_str(), "x"); }, 3},
    // Two full blocks and one of 100: the split leaves the free slots 101 short of two blocks,
    // enough to compact.
    {"AddSplittingAndCompacting", 2 * kBlockCapacity + 100,
     [](CPhraseTable& t) { return t.Add(CompBefore(1).c_str(), "x"); }, 3},
    {"Modify", kBlockCapacity + 100,
     [](CPhraseTable& t) { return t.Modify(GeneratedComp(kBlockCapacity + 50).c_str(), "y"); }, 1},
};

std::vector<KeyedRun> KeyedRuns() {
  std::vector<KeyedRun> runs;
  for (const bool afterwards : {false, true}) {
    for (const KeyedCase& keyed : kKeyedCases) runs.push_back({keyed, afterwards});
  }
  return runs;
}

INSTANTIATE_TEST_SUITE_P(Memory, KeyedCallWithoutMemory, testing::ValuesIn(KeyedRuns()),
                         [](const auto& info) { return info.param.Name(); });

// Every allocation from the nth on fails while a file loads into a table that holds entries
// already, and its lines go between them, splitting blocks: the entries stay, the lines taken
// are the first ones of the file, and each dropped line's copy is freed.
TEST(LoadWithoutMemory, FromThenOnKeepsTheTableAndTheLinesTakenBeforeIt) {
  constexpr int kLines = 600;
  TemporaryDirectory directory;
  const std::string path = directory.File("userdef.txt");
  std::string file;
  for (int number = 0; number < kLines; ++number) {
    file += GeneratedComp(2 * number + 1) + " = " + GeneratedPhrase(number) + "\n";
  }
  WriteFileBytes(path, file);
  auto tableWithEntries = [] {
    auto table = std::make_unique<CPhraseTable>();
    for (int number = 0; number < 450; ++number) {
      table->Add(GeneratedComp(4 * number).c_str(), "kept");
    }
    return table;
  };
  const Contents kept = ContentsOf(*tableWithEntries());
  auto loaded = tableWithEntries();
  allocation::Disarm();
  ASSERT_EQ(loaded->Load(path.c_str()), kLines);
  const uint64_t allocations = allocation::Disarm();
  RecordProperty("allocation_points", std::to_string(allocations));
  ASSERT_GT(loaded->m_count, 1000) << "the lines went between the entries into several blocks";
  for (uint64_t failing = 1; failing <= allocations; ++failing) {
    SCOPED_TRACE("allocations from " + std::to_string(failing) + " on fail");
    auto table = tableWithEntries();
    table->m_modified = 1;
    allocation::FailNth(failing, true);
    const int32_t taken = table->Load(path.c_str());
    allocation::Disarm();
    ASSERT_EQ(table->Verify(), nullptr);
    EXPECT_EQ(table->m_modified, 0);
    EXPECT_LT(taken, kLines);
    EXPECT_EQ(table->m_count, static_cast<int32_t>(kept.size()) + taken);
    Contents expected = kept;
    for (int number = 0; number < taken; ++number) {
      expected.emplace_back(GeneratedComp(2 * number + 1), GeneratedPhrase(number));
    }
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(ContentsOf(*table), expected);
  }
}

}  // namespace
