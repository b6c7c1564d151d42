// Running out of memory: every allocation a growing call makes is failed in turn, and each
// failure must leave the elements, counts and links as they were.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "container/allocation.h"
#include "container/block_array.h"
#include "tests/container/observed_array.h"
#include "tests/named_case.h"

namespace {

using Array = Observed<CBlockArray<uint32_t>>;

// Lies outside the numbers 0, 1, 2 ... that fill the blocks beforehand, so the new element cannot
// be mistaken for an old one.
constexpr uint32_t kNew = 100000;

struct GrowthCase : NamedCase {
  std::vector<uint32_t> blocks;
  int32_t cursorAt;                     // where the cursor sits before the call
  std::function<int32_t(Array&)> grow;  // the call, which needs one new block
  int32_t index;                        // where the new element must end up
};

void PrintTo(const GrowthCase& growth, std::ostream* out) {
  *out << growth.name;
}

class FailedAllocation : public ::testing::TestWithParam<GrowthCase> {};

// Each round builds the same array anew and fails one allocation later than the round before,
// until the call gets through. With two allocations, rounds 1 and 2 return -1 and round 3
// succeeds, so the loop ends with failAt at 3.
TEST_P(FailedAllocation, LeavesTheArrayAsItWasUntilTheCallSucceeds) {
  const GrowthCase& growth = GetParam();
  // A block and its items; the first block also the block directory's first room.
  const uint64_t allocations = growth.blocks.empty() ? 3 : 2;
  uint64_t failAt = 1;
  for (;; ++failAt) {
    SCOPED_TRACE(::testing::Message() << "allocation " << failAt << " fails");
    Array array;
    BuildNumberedBlocks(array, growth.blocks);
    if (array.m_count > 0) array.Locate(growth.cursorAt);
    const std::vector<uint32_t> contents = Contents(array);
    const std::vector<uint32_t> sizes = BlockSizes(array);
    const uint32_t freeSlots = array.m_freeSlots;
    const int32_t cursorStart = array.m_cursorStart;

    // Armed only after the array is built and its state copied, so that the count starts with the
    // call under test.
    allocation::FailNth(failAt);
    const int32_t result = growth.grow(array);
    const uint64_t attempts = allocation::Disarm();

    if (result != -1) {
      EXPECT_EQ(result, growth.index);
      EXPECT_EQ(attempts, allocations);
      std::vector<uint32_t> expected = contents;
      expected.insert(expected.begin() + growth.index, kNew);
      EXPECT_EQ(Contents(array), expected);
      EXPECT_EQ(array.Verify(), nullptr);
      break;
    }
    ASSERT_EQ(attempts, failAt) << "nothing is asked for after the failure";
    EXPECT_EQ(Contents(array), contents);
    EXPECT_EQ(BlockSizes(array), sizes);
    EXPECT_EQ(array.m_freeSlots, freeSlots);
    // A call that fails must return before it consults the compaction policy, which could
    // otherwise repack the blocks.
    EXPECT_EQ(array.calls.policyCalls, 0);
    ASSERT_EQ(array.Verify(), nullptr);  // a failed split may have moved the cursor, validly
    // Covers Append and an InsertAt at the end alike: neither splits a block.
    if (growth.index == static_cast<int32_t>(contents.size())) {
      EXPECT_EQ(array.m_cursorStart, cursorStart) << "a failed append does not move the cursor";
    }
    // Keeps a call that asks for memory and fails in every round from looping for ever.
    ASSERT_LT(failAt, 10u) << "the call never succeeds";
  }
  EXPECT_EQ(failAt, allocations + 1) << "every allocation was failed in turn";
}

// Free slots in a neighbouring block must not spare the call its new block: inserting at the front
// of the full block makes one although the 40-element block before it has 460 free slots. The
// splitting case parks the cursor in the second block, away from the block to be split.
INSTANTIATE_TEST_SUITE_P(
    Calls, FailedAllocation,
    ::testing::Values(
        GrowthCase{"FirstAppend", {}, 0, [](Array& a) { return a.Append(kNew); }, 0},
        GrowthCase{"FirstInsertAtZero", {}, 0, [](Array& a) { return a.InsertAt(0, kNew); }, 0},
        GrowthCase{"AppendOntoAFullLastBlock",
                   {kBlockCapacity * 3 / 5, kBlockCapacity},
                   0,
                   [](Array& a) { return a.Append(kNew); },
                   kBlockCapacity * 3 / 5 + kBlockCapacity},
        GrowthCase{"InsertAtTheEndOfAFullLastBlock",
                   {kBlockCapacity},
                   0,
                   [](Array& a) { return a.InsertAt(kBlockCapacity, kNew); },
                   kBlockCapacity},
        GrowthCase{"InsertSplittingAFullBlock",
                   {kBlockCapacity, 40},
                   kBlockCapacity + 10,
                   [](Array& a) { return a.InsertAt(200, kNew); },
                   200},
        GrowthCase{"InsertAtTheFrontOfAFullBlock",
                   {40, kBlockCapacity},
                   0,
                   [](Array& a) { return a.InsertAt(40, kNew); },
                   40}),
    CaseName());

TEST(GrowthWithoutANewBlock, AllocatesNothing) {
  Array array;
  BuildNumberedBlocks(array, {kBlockCapacity, 40});
  allocation::FailNth(1, true);
  // The second block has 460 free slots, so both calls fit: the insertion returns 510 and makes
  // 541 elements, and the append lands at index 541. The 459 slots left after the insertion are
  // less than one block, so no compaction is due.
  EXPECT_EQ(array.InsertAt(kBlockCapacity + 10, kNew), kBlockCapacity + 10);
  EXPECT_EQ(array.Append(kNew + 1), kBlockCapacity + 41);
  EXPECT_EQ(allocation::Disarm(), 0u);
  EXPECT_EQ(BlockSizes(array), (std::vector<uint32_t>{kBlockCapacity, 42}));
}

}  // namespace
