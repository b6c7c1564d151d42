/*
 * Appends one element to an empty array and checks the first block: 499 of 500 slots stay free.
 */
#include "container/block_array.h"

#include <gtest/gtest.h>

namespace {

TEST(BlockArray, AppendCreatesTheFirstBlock) {
  CBlockArray<uint32_t> array;
  EXPECT_EQ(array.Append(7), 0);
  EXPECT_EQ(array.m_count, 1);
  EXPECT_EQ(array.m_cursorStart, 0);
  EXPECT_EQ(array.m_freeSlots, 499u);
  EXPECT_EQ(array.Verify(), nullptr);
}

}  // namespace
