// Which block Locate finds, where it leaves the cursor, and how many blocks it steps over
// to get there: the walk, kept as the reference, from the nearer starting point; the block
// directory, which the array uses, without a step.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "container/block_array.h"
#include "tests/container/observed_array.h"
#include "tests/container/walking_locator.h"
#include "tests/named_case.h"

// A record whose blocks count their steps: every time the container follows a `prev` or
// `next` link to reach another block, g_stepsTaken goes up by one.
struct Counted {
  uint32_t value;
};

inline int g_stepsTaken = 0;

template <typename Target>
struct CountedLink {
  Target* target;  // plain data, so that blocks are still raw memory

  operator Target*() const {
    ++g_stepsTaken;
    return target;
  }
  Target* operator->() const { return target; }
  CountedLink& operator=(Target* newTarget) {
    target = newTarget;
    return *this;
  }
};

template <>
struct Block<Counted> {
  CountedLink<Block> prev;
  Counted* items;
  uint32_t used;
  CountedLink<Block> next;
};

namespace {

using CountingArray = Observed<CBlockArray<Counted>>;
using WalkingArray = Observed<CBlockArray<Counted, WalkingLocator<Block<Counted>>>>;

// Ten full blocks of four: indexes 0 to 39, block k starting at 4k.
template <typename Array>
class TenBlocksOfFour : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::vector<Counted>> blocks(10);
    for (uint32_t index = 0; index < 40; ++index) blocks[index / 4].push_back({index});
    BuildBlocks(array_, blocks);
  }

  // Puts the cursor on the block that starts at `start`.
  void PlaceCursor(int32_t start) {
    array_.Locate(start);
    ASSERT_EQ(array_.m_cursorStart, start);
  }

  // Locates `index` and returns the number of links followed to get there.
  int StepsToLocate(int32_t index) {
    g_stepsTaken = 0;
    array_.Locate(index);
    return g_stepsTaken;
  }

  Array array_{4};
};

struct WalkCase : NamedCase {
  int32_t cursorStart;
  int32_t index;
  int steps;
};

void PrintTo(const WalkCase& walk, std::ostream* out) {
  *out << walk.name;
}

class LocateWalk : public TenBlocksOfFour<WalkingArray>,
                   public ::testing::WithParamInterface<WalkCase> {};

TEST_P(LocateWalk, StartsFromTheNearerEndAndFindsTheHoldingBlock) {
  const WalkCase walk = GetParam();
  PlaceCursor(walk.cursorStart);
  EXPECT_EQ(StepsToLocate(walk.index), walk.steps);
  EXPECT_EQ(array_.m_cursorStart, walk.index / 4 * 4);
  EXPECT_EQ(BlockPosition(array_, array_.m_cursorBlock), walk.index / 4);
  EXPECT_EQ(array_.m_cursorBlock->items[walk.index - array_.m_cursorStart].value,
            static_cast<uint32_t>(walk.index));
}

class LocateThroughTheDirectory : public TenBlocksOfFour<CountingArray>,
                                  public ::testing::WithParamInterface<WalkCase> {};

TEST_P(LocateThroughTheDirectory, FindsTheBlockTheWalkFindsWithoutAStep) {
  const WalkCase walk = GetParam();
  PlaceCursor(walk.cursorStart);
  EXPECT_EQ(StepsToLocate(walk.index), 0);
  EXPECT_EQ(array_.m_cursorStart, walk.index / 4 * 4);
  EXPECT_EQ(BlockPosition(array_, array_.m_cursorBlock), walk.index / 4);
  EXPECT_EQ(array_.m_cursorBlock->items[walk.index - array_.m_cursorStart].value,
            static_cast<uint32_t>(walk.index));
}

// With the cursor on the first block (start 0) and on the sixth (start 20).
const auto kWalkCases = ::testing::Values(WalkCase{"NextBlockForwardFromTheCursor", 0, 4, 1},
                                          WalkCase{"MidpointTieGoesForwardFromTheCursor", 0, 20, 5},
                                          WalkCase{"PastTheMidpointBackFromTheLastBlock", 0, 21, 4},
                                          WalkCase{"LastBlockWithoutAStep", 0, 36, 0},
                                          WalkCase{"InsideTheCursorBlockWithoutAStep", 20, 23, 0},
                                          WalkCase{"NearTheHeadForwardFromTheFirstBlock", 20, 8, 2},
                                          WalkCase{"NearTheCursorBackFromTheCursor", 20, 11, 3},
                                          WalkCase{"HalfwayTieGoesBackFromTheCursor", 20, 10, 3},
                                          WalkCase{"AheadTieGoesForwardFromTheCursor", 20, 30, 2},
                                          WalkCase{"FarAheadBackFromTheLastBlock", 20, 31, 2});

INSTANTIATE_TEST_SUITE_P(TenBlocks, LocateWalk, kWalkCases, CaseName());
INSTANTIATE_TEST_SUITE_P(TenBlocks, LocateThroughTheDirectory, kWalkCases, CaseName());

using TenDirectoryBlocks = TenBlocksOfFour<CountingArray>;

TEST_F(TenDirectoryBlocks, LocateInsideTheCursorBlockChangesNothing) {
  PlaceCursor(12);
  CountingArray::BlockType* cursor = array_.m_cursorBlock;
  for (int32_t index = 12; index < 16; ++index) {
    EXPECT_EQ(array_.Locate(index), cursor);
    EXPECT_EQ(array_.m_cursorBlock, cursor);
    EXPECT_EQ(array_.m_cursorStart, 12);
  }
}

// Blocks of unequal sizes, so that element distances and block distances differ: from every
// cursor block, every index must land on its own block with the right start.
TEST(LocateFromEveryCursor, FindsTheHoldingBlockOfEveryIndex) {
  const std::vector<uint32_t> sizes = {4, 1, 3, 4, 2, 1, 4, 4, 2, 3};
  Observed<CBlockArray<uint32_t>> array(4);
  BuildNumberedBlocks(array, sizes);
  std::vector<int32_t> starts;
  int32_t start = 0;
  for (uint32_t size : sizes) {
    starts.push_back(start);
    start += static_cast<int32_t>(size);
  }
  for (size_t cursor = 0; cursor < sizes.size(); ++cursor) {
    for (int32_t index = 0; index < array.m_count; ++index) {
      array.Locate(starts[cursor]);
      const auto* found = array.Locate(index);
      SCOPED_TRACE(::testing::Message() << "cursor on block " << cursor << ", index " << index);
      ASSERT_EQ(found, array.m_cursorBlock);
      const int32_t block = BlockPosition(array, found);
      ASSERT_EQ(array.m_cursorStart, starts[block]);
      ASSERT_LT(index - array.m_cursorStart, static_cast<int32_t>(found->used));
      ASSERT_GE(index, array.m_cursorStart);
      ASSERT_EQ(*array.GetAt(index), static_cast<uint32_t>(index));
    }
  }
  EXPECT_EQ(array.Verify(), nullptr);
}

}  // namespace
