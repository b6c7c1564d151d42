// Behaviour that must hold at every block capacity, run over a table of capacities.

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "container/block_array.h"
#include "tests/container/differential_driver.h"
#include "tests/container/observed_array.h"
#include "tests/container/walking_locator.h"

namespace {

using Array = Observed<CBlockArray<uint32_t>>;

class BlockArrayAtCapacity : public ::testing::TestWithParam<int32_t> {
 protected:
  // Unsigned, as block sizes and free slots are; GetParam() stays signed for the constructor and
  // for indices.
  uint32_t Capacity() const { return static_cast<uint32_t>(GetParam()); }
};

// Fills the array with 0, 1, 2 ... count - 1 by appending.
void AppendNumbers(Array& array, uint32_t count) {
  // A fatal failure here leaves only this helper, not the test that called it.
  for (uint32_t i = 0; i < count; ++i) ASSERT_EQ(array.Append(i), static_cast<int32_t>(i));
}

TEST_P(BlockArrayAtCapacity, AppendFillsTheLastBlockBeforeStartingAnother) {
  Array array(GetParam());
  AppendNumbers(array, Capacity());
  EXPECT_EQ(BlockSizes(array), std::vector<uint32_t>{Capacity()});
  EXPECT_EQ(array.m_freeSlots, 0u);

  // The one block is full, so this element starts a second; at capacity 1 that block is full at
  // once too and no slot stays free.
  EXPECT_EQ(array.Append(Capacity()), GetParam());
  EXPECT_EQ(BlockSizes(array), (std::vector<uint32_t>{Capacity(), 1}));
  EXPECT_EQ(array.m_freeSlots, Capacity() - 1);
  EXPECT_EQ(array.m_cursorBlock, array.m_lastBlock);
  EXPECT_EQ(array.m_cursorStart, GetParam());
  EXPECT_EQ(array.calls.policyCalls, 0);
  EXPECT_EQ(array.Verify(), nullptr);
}

// The split keeps the slots up to the insertion point, here just the new element, and moves the
// rest to a new block: at capacity 5, [5] becomes [1] [5] with 4 slots free.
TEST_P(BlockArrayAtCapacity, InsertAtTheFrontOfAFullBlockMovesItAllBehind) {
  Array array(GetParam());
  AppendNumbers(array, Capacity());
  EXPECT_EQ(array.InsertAt(0, 999), 0);
  EXPECT_EQ(BlockSizes(array), (std::vector<uint32_t>{1, Capacity()}));
  EXPECT_EQ(array.m_freeSlots, Capacity() - 1);
  EXPECT_EQ(array.m_cursorBlock, array.m_firstBlock);
  EXPECT_EQ(array.m_cursorStart, 0);
  // Capacity() - 1 free slots are less than one block, so no compaction can be due.
  EXPECT_EQ(array.calls.compactions, 0);
  std::vector<uint32_t> expected = Numbers(Capacity());
  expected.insert(expected.begin(), 999);
  EXPECT_EQ(Contents(array), expected);
  EXPECT_EQ(array.Verify(), nullptr);
}

// At capacity 5 the 16 elements start as blocks of 5, 5, 5 and 1; at capacity 1 every removal
// releases a block.
TEST_P(BlockArrayAtCapacity, RemovingEveryElementReturnsToTheEmptyState) {
  Array array(GetParam());
  AppendNumbers(array, 3 * Capacity() + 1);
  while (array.m_count > 0) {
    // The middle index stays in range down to the last element, where 1 / 2 gives 0.
    array.RemoveAt(array.m_count / 2);
    ASSERT_EQ(array.Verify(), nullptr) << "count " << array.m_count;
  }
  EXPECT_EQ(array.m_firstBlock, nullptr);
  EXPECT_EQ(array.m_lastBlock, nullptr);
  EXPECT_EQ(array.m_cursorBlock, nullptr);
  EXPECT_EQ(array.m_cursorStart, -1);
  EXPECT_EQ(array.m_freeSlots, 0u);
  EXPECT_EQ(array.Append(5), 0);  // and it grows again from nothing
  EXPECT_EQ(array.Verify(), nullptr);
}

TEST_P(BlockArrayAtCapacity, ClearRestoresTheInitialFieldsButKeepsTheModifiedFlag) {
  Array array(GetParam());
  array.m_modified = 1;
  AppendNumbers(array, 2 * Capacity() + 1);
  array.Clear();
  EXPECT_EQ(array.calls.freeBlocksCalls, 1);
  EXPECT_EQ(array.m_cursorStart, -1);
  EXPECT_EQ(array.m_count, 0);
  EXPECT_EQ(array.m_blockCapacity, GetParam());
  EXPECT_EQ(array.m_freeSlots, 0u);
  EXPECT_EQ(array.m_compactPercent, 10);
  EXPECT_EQ(array.m_cursorBlock, nullptr);
  EXPECT_EQ(array.m_firstBlock, nullptr);
  EXPECT_EQ(array.m_lastBlock, nullptr);
  EXPECT_EQ(array.m_modified, 1);

  array.Clear();  // nothing left to release
  // Still 1: clearing an empty array must not reach FreeBlocks again.
  EXPECT_EQ(array.calls.freeBlocksCalls, 1);
}

// How far the walk goes at each capacity. Small capacities mean many blocks, and every
// check walks them all, so their peaks are lower.
struct WalkPlan {
  int32_t peakCount;
  int64_t calls;
};

// A peak of 2000 * capacity needs at least 2000 blocks, which is 10000 elements at capacity 5; the
// 40000 elements at kBlockCapacity need only 80.
WalkPlan PlanFor(int32_t capacity) {
  if (capacity == kBlockCapacity) return {40000, 250000};
  return {2000 * capacity, 70000};
}

TEST_P(BlockArrayAtCapacity, AgreesWithTheModelAfterEveryCallOfARandomWalk) {
  const WalkPlan plan = PlanFor(GetParam());
  // Both seeds depend on the capacity, so each capacity gets walks of its own, and the trace names
  // what is needed to repeat one.
  for (const uint64_t seed : {20261222u + Capacity(), 77u * Capacity()}) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed << ", block capacity " << GetParam());
    // The block directory and the walk it replaces, side by side.
    differential::Driver<CBlockArray<differential::Key>,
                         CBlockArray<differential::Key, WalkingLocator<Block<differential::Key>>>>
        driver(seed, GetParam(), plan.peakCount);
    // Stops at the first disagreement, since from then on array and model have parted and later
    // reports would mean little.
    for (int64_t call = 0; call < plan.calls; ++call) ASSERT_TRUE(driver.Step());

    const differential::Statistics& reached = driver.statistics();
    std::cout << "capacity " << GetParam() << " seed " << seed << ": " << reached.calls
              << " calls, peak " << reached.peakCount << ", " << reached.splits << " splits, "
              << reached.releases << " releases, " << reached.compactions << " compactions ("
              << reached.blocksReleasedByCompaction << " blocks released), " << reached.clears
              << " clears, " << reached.searches << " searches (" << reached.searchesFound
              << " found), " << reached.outOfRange << " out of range\n";
    // These minimums show that the walk really reached the paths it is there to test; agreement
    // alone would not.
    EXPECT_GE(reached.peakCount, plan.peakCount);
    // The source clears at its second peak, so by then the walk has climbed, shrunk to a quarter
    // of the peak and climbed again: 10000, 2500, 10000 at capacity 5.
    EXPECT_GE(reached.clears, 1);
    EXPECT_GT(reached.splits, 1000);
    EXPECT_GT(reached.releases, 50);
    // A block of one slot is always full: there is never free space to compact.
    if (GetParam() > 1) {
      EXPECT_GT(reached.compactions, 100);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Capacities, BlockArrayAtCapacity,
                         ::testing::Values(1, 2, 3, 5, kBlockCapacity),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                           return "Capacity" + std::to_string(info.param);
                         });

}  // namespace
