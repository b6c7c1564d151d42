// The block directory's own risks: the room it reserves before a block is made, and the
// starts it keeps when blocks split, shrink, go and are repacked. Calls that grow the array
// are failed at every allocation in turn, on arrays whose directory is at every fill level.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "container/allocation.h"
#include "container/block_array.h"
#include "tests/container/observed_array.h"

namespace {

using Array = Observed<CBlockArray<uint32_t>>;

// The position of the block holding element `index`, from the block sizes alone.
int32_t HolderOf(const std::vector<uint32_t>& sizes, int32_t index) {
  int32_t start = 0;
  for (size_t block = 0;; ++block) {
    start += static_cast<int32_t>(sizes[block]);
    if (index < start) return static_cast<int32_t>(block);
  }
}

class DirectoryUnderFailures : public ::testing::TestWithParam<int32_t> {};

TEST_P(DirectoryUnderFailures, EveryFailedAllocationLeavesTheArrayAsItWas) {
  const int32_t capacity = GetParam();
  std::mt19937 random(static_cast<uint32_t>(capacity));
  Array array(capacity);
  std::vector<uint32_t> expected;
  int64_t blocksMade = 0;
  for (uint32_t key = 0; key < 3000; ++key) {
    const auto count = static_cast<int32_t>(expected.size());
    // Removals now and then leave blocks part full, so that the directory's starts are
    // searched and not only divided.
    if (count > 0 && random() % 4 == 0) {
      const auto index = static_cast<int32_t>(random() % static_cast<uint32_t>(count));
      array.RemoveAt(index);
      expected.erase(expected.begin() + index);
      ASSERT_EQ(array.Verify(), nullptr) << "RemoveAt(" << index << ")";
      continue;
    }
    const bool append = random() % 3 == 0;
    const auto index =
        append ? count : static_cast<int32_t>(random() % static_cast<uint32_t>(count + 1));
    SCOPED_TRACE(::testing::Message()
                 << (append ? "Append" : "InsertAt") << " at " << index << " of " << count);
    for (uint64_t failAt = 1;; ++failAt) {
      const std::vector<uint32_t> sizes = BlockSizes(array);
      const uint32_t freeSlots = array.m_freeSlots;
      const auto* cursorBlock = array.m_cursorBlock;
      allocation::FailNth(failAt);
      const int32_t result = append ? array.Append(key) : array.InsertAt(index, key);
      const uint64_t attempts = allocation::Disarm();
      if (result != -1) {
        ASSERT_EQ(result, index);
        ASSERT_LE(attempts, 3u) << "room in the directory, a block and its items at most";
        if (attempts >= 2) ++blocksMade;
        break;
      }
      ASSERT_EQ(attempts, failAt) << "nothing is asked for after the failure";
      ASSERT_EQ(array.Verify(), nullptr) << "allocation " << failAt << " failed";
      ASSERT_EQ(BlockSizes(array), sizes);
      ASSERT_EQ(array.m_freeSlots, freeSlots);
      ASSERT_EQ(Contents(array), expected);
      if (index == count) {
        ASSERT_EQ(array.m_cursorBlock, cursorBlock) << "a failed append moves nothing";
      } else {
        ASSERT_EQ(BlockPosition(array, array.m_cursorBlock), HolderOf(sizes, index))
            << "a failed split moves the cursor to the block it would have split";
      }
    }
    expected.insert(expected.begin() + index, key);
    ASSERT_EQ(array.Verify(), nullptr);
  }
  EXPECT_EQ(Contents(array), expected);
  // Small capacities make blocks enough to outgrow the directory's first rooms (16 and 32
  // blocks), so that its growth too was failed.
  EXPECT_GT(blocksMade, capacity < kBlockCapacity ? 32 : 1);
}

INSTANTIATE_TEST_SUITE_P(Capacities, DirectoryUnderFailures,
                         ::testing::Values(1, 2, 3, 5, kBlockCapacity),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                           return "Capacity" + std::to_string(info.param);
                         });

}  // namespace
