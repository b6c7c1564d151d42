// Swap exchanges two arrays' contents without copying: each must afterwards be a sound array
// of the other's elements, one that later calls can grow and shrink, its directory included.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "container/allocation.h"
#include "container/block_array.h"
#include "tests/container/observed_array.h"

namespace {

using Array = Observed<CBlockArray<uint32_t>>;

void Fill(Array& array, uint32_t first, int32_t count) {
  for (int32_t i = 0; i < count; ++i) array.Append(first + static_cast<uint32_t>(i));
}

std::vector<uint32_t> Elements(Array& array) {
  std::vector<uint32_t> elements;
  for (int32_t i = 0; i < array.m_count; ++i) elements.push_back(*array.GetAt(i));
  return elements;
}

class SwapTest : public testing::TestWithParam<int32_t> {};

TEST_P(SwapTest, ExchangesTheElementsWithoutAllocatingAndBothArraysWorkOn) {
  const int32_t capacity = GetParam();
  // Sizes that give each array several blocks, one of them part full, and an empty array.
  for (const int32_t otherCount : {0, 1, 7 * capacity + 2}) {
    SCOPED_TRACE(testing::Message() << "other holds " << otherCount);
    Array array(capacity);
    Array other(capacity);
    Fill(array, 1000, 3 * capacity + 1);
    Fill(other, 5000, otherCount);
    array.RemoveAt(1);  // a gap, so that the starts are searched rather than divided
    const std::vector<uint32_t> arrayElements = Elements(array);
    const std::vector<uint32_t> otherElements = Elements(other);
    array.m_modified = 1;

    allocation::FailNth(1, true);
    ASSERT_TRUE(array.Swap(other));
    EXPECT_EQ(allocation::Disarm(), 0u) << "a swap allocates nothing";

    ASSERT_EQ(array.Verify(), nullptr);
    ASSERT_EQ(other.Verify(), nullptr);
    EXPECT_EQ(Elements(array), otherElements);
    EXPECT_EQ(Elements(other), arrayElements);
    EXPECT_EQ(array.m_modified, 1) << "the flag stays with the array";
    EXPECT_EQ(other.m_modified, 0);

    // Each array's directory must now list its own new blocks.
    other.InsertAt(0, 1);
    other.RemoveAt(other.m_count - 1);
    array.InsertAt(array.m_count / 2, 2);
    ASSERT_EQ(array.Verify(), nullptr);
    ASSERT_EQ(other.Verify(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Capacities, SwapTest, testing::Values(1, 2, 3, 5, kBlockCapacity));

TEST(SwapTest, RefusesArraysOfDifferentCapacities) {
  Array array(3);
  Array other(5);
  Fill(array, 1, 4);
  EXPECT_FALSE(array.Swap(other));
  EXPECT_EQ(Elements(array), (std::vector<uint32_t>{1, 2, 3, 4}));
  EXPECT_EQ(other.m_count, 0);
  EXPECT_EQ(other.Verify(), nullptr);
}

}  // namespace
