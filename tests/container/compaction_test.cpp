// Removal, the compaction policy and the compaction itself.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "container/block_array.h"
#include "tests/container/observed_array.h"
#include "tests/named_case.h"

// A two-character name such as "A1", so that a layout reads like a picture of the blocks.
struct Label {
  char text[3];
  bool operator==(const Label& other) const { return std::strcmp(text, other.text) == 0; }
};

void PrintTo(const Label& label, std::ostream* out) {
  *out << label.text;
}

namespace {

using Labels = std::vector<Label>;
using LabelArray = Observed<CBlockArray<Label>>;
using Array = Observed<CBlockArray<uint32_t>>;

Label L(const char* text) {
  Label label{};
  std::snprintf(label.text, sizeof label.text, "%s", text);
  return label;
}

// Blocks of five: [A1 .. A5] [B1 B2] [C1 .. C4] [D1 D2 D3] [E1].
class FiveSlotBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildBlocks(array_, std::vector<Labels>{{L("A1"), L("A2"), L("A3"), L("A4"), L("A5")},
                                            {L("B1"), L("B2")},
                                            {L("C1"), L("C2"), L("C3"), L("C4")},
                                            {L("D1"), L("D2"), L("D3")},
                                            {L("E1")}});
    array_.Locate(14);  // the cursor starts far from where compaction leaves it
  }

  LabelArray array_{5};
};

TEST_F(FiveSlotBlocks, CompactFillsEveryBlockButTheLastAndReleasesTheDrainedOnes) {
  ASSERT_EQ(array_.m_count, 15);
  ASSERT_EQ(array_.m_freeSlots, 10u);
  auto* first = array_.m_firstBlock;
  auto* second = first->next;
  auto* third = second->next;

  array_.Compact();

  EXPECT_EQ(Blocks(array_), (std::vector<Labels>{{L("A1"), L("A2"), L("A3"), L("A4"), L("A5")},
                                                 {L("B1"), L("B2"), L("C1"), L("C2"), L("C3")},
                                                 {L("C4"), L("D1"), L("D2"), L("D3"), L("E1")}}));
  // The blocks that stay are the first three; the fourth and fifth were released.
  EXPECT_EQ(array_.m_firstBlock, first);
  EXPECT_EQ(first->next, second);
  EXPECT_EQ(second->next, third);
  EXPECT_EQ(array_.m_lastBlock, third);
  EXPECT_EQ(array_.m_freeSlots, 0u);
  EXPECT_EQ(array_.m_count, 15);
  EXPECT_EQ(array_.m_cursorBlock, first);
  EXPECT_EQ(array_.m_cursorStart, 0);
  EXPECT_EQ(array_.VerifyCompacted(), nullptr);
}

TEST_F(FiveSlotBlocks, CompactAfterCompactMovesNothingButStillResetsTheCursor) {
  array_.Compact();
  const std::vector<Labels> packed = Blocks(array_);
  array_.Locate(12);
  array_.Compact();
  EXPECT_EQ(Blocks(array_), packed);
  EXPECT_EQ(array_.m_cursorBlock, array_.m_firstBlock);
  EXPECT_EQ(array_.m_cursorStart, 0);
}

TEST(Compact, WhenOnlyTheLastBlockHasRoomMovesNothingAndRecountsTheFreeSlots) {
  Array array(5);
  BuildNumberedBlocks(array, {5, 5, 2});
  auto* last = array.m_lastBlock;
  array.Locate(11);
  array.m_freeSlots = 77;  // a wrong count shows that the count is taken afresh
  array.Compact();
  EXPECT_EQ(BlockSizes(array), (std::vector<uint32_t>{5, 5, 2}));
  EXPECT_EQ(array.m_lastBlock, last);
  EXPECT_EQ(Contents(array), Numbers(12));
  EXPECT_EQ(array.m_freeSlots, 3u);
  EXPECT_EQ(array.m_cursorBlock, array.m_firstBlock);
  EXPECT_EQ(array.m_cursorStart, 0);
}

TEST(Compact, WithoutASecondBlockChangesNothingAtAll) {
  Array empty(5);
  empty.Compact();
  EXPECT_EQ(empty.Verify(), nullptr);
  EXPECT_EQ(empty.m_cursorStart, -1);

  Array single(5);
  BuildNumberedBlocks(single, {2});
  single.m_freeSlots = 77;  // left as it is: the single block is not even looked at
  single.Compact();
  EXPECT_EQ(single.m_freeSlots, 77u);
  EXPECT_EQ(BlockSizes(single), std::vector<uint32_t>{2});
  EXPECT_EQ(single.m_cursorStart, 0);
}

// A full block B followed by K of 100 elements; an insertion at two fifths of B splits it,
// and the free slots, 101 short of two blocks, call for a compaction.
TEST(Compaction, AfterASplitRepacksIntoFullBlocks) {
  constexpr int32_t kSlot = kBlockCapacity * 2 / 5;
  Array array;
  for (uint32_t i = 0; i < kBlockCapacity + 100u; ++i) array.Append(i);
  ASSERT_EQ(BlockSizes(array), (std::vector<uint32_t>{kBlockCapacity, 100}));
  auto* original = array.m_firstBlock;

  EXPECT_EQ(array.InsertAt(kSlot, 100000), kSlot);

  EXPECT_EQ(array.calls.policyCalls, 1);
  EXPECT_EQ(array.calls.compactions, 1);
  EXPECT_EQ(BlockSizes(array), (std::vector<uint32_t>{kBlockCapacity, 101}));
  EXPECT_EQ(array.m_firstBlock, original);
  EXPECT_EQ(array.m_freeSlots, kBlockCapacity - 101u);
  EXPECT_EQ(array.m_cursorBlock, original);
  EXPECT_EQ(array.m_cursorStart, 0);
  std::vector<uint32_t> expected = Numbers(kBlockCapacity + 100);
  expected.insert(expected.begin() + kSlot, 100000);
  EXPECT_EQ(Contents(array), expected);
  EXPECT_EQ(array.VerifyCompacted(), nullptr);
}

// Three blocks filled to three fifths: removing index 0 leaves free slots beyond one block's
// worth that exceed a tenth of the elements.
TEST(Compaction, AfterARemovalRepacksIntoFullBlocks) {
  constexpr uint32_t kUsed = kBlockCapacity * 3 / 5;
  Array array;
  BuildNumberedBlocks(array, {kUsed, kUsed, kUsed});
  array.RemoveAt(0);
  EXPECT_EQ(array.calls.compactions, 1);
  EXPECT_EQ(BlockSizes(array),
            (std::vector<uint32_t>{kBlockCapacity, 3 * kUsed - 1 - kBlockCapacity}));
  EXPECT_EQ(array.m_freeSlots, 2 * kBlockCapacity - 3 * kUsed + 1);
  EXPECT_EQ(array.m_cursorBlock, array.m_firstBlock);
  EXPECT_EQ(array.m_cursorStart, 0);
  std::vector<uint32_t> expected = Numbers(3 * kUsed);
  expected.erase(expected.begin());
  EXPECT_EQ(Contents(array), expected);
  EXPECT_EQ(array.VerifyCompacted(), nullptr);
}

struct PolicyCase {
  int32_t count;
  uint32_t freeSlots;
  bool due;
};

void PrintTo(const PolicyCase& policy, std::ostream* out) {
  *out << policy.count << " elements, " << policy.freeSlots << " free slots";
}

class CompactionPolicy : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(CompactionPolicy, IsDueWhenTheSlackBeyondOneBlockExceedsATenthOfTheCount) {
  Array array;
  array.m_count = GetParam().count;
  array.m_freeSlots = GetParam().freeSlots;
  EXPECT_EQ(array.NeedsCompaction(), GetParam().due);
  array.m_count = 0;
  array.m_freeSlots = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, CompactionPolicy,
    ::testing::Values(
        PolicyCase{1000, kBlockCapacity + 100, false}, PolicyCase{1000, kBlockCapacity + 101, true},
        PolicyCase{5000, kBlockCapacity + 500, false}, PolicyCase{5000, kBlockCapacity + 501, true},
        // Below one block of free slots never, however few elements there are.
        PolicyCase{0, kBlockCapacity - 1, false}, PolicyCase{1, kBlockCapacity - 1, false},
        PolicyCase{100000, kBlockCapacity - 1, false}, PolicyCase{0, kBlockCapacity, false},
        PolicyCase{0, kBlockCapacity + 1, true}),
    [](const ::testing::TestParamInfo<PolicyCase>& info) {
      return std::to_string(info.param.count) + "Elements" + std::to_string(info.param.freeSlots) +
             "Free";
    });

TEST(RemoveAt, PastTheEndDoesNothingAndLeavesTheCursor) {
  Array array;
  BuildNumberedBlocks(array, {kBlockCapacity, 20});
  array.Locate(kBlockCapacity + 10);
  for (const int32_t index : {kBlockCapacity + 20, kBlockCapacity + 21, -1}) array.RemoveAt(index);
  EXPECT_EQ(BlockSizes(array), (std::vector<uint32_t>{kBlockCapacity, 20}));
  EXPECT_EQ(array.m_cursorStart, kBlockCapacity);
  EXPECT_EQ(array.calls.policyCalls, 0);
  EXPECT_EQ(Contents(array), Numbers(kBlockCapacity + 20));
}

TEST(RemoveAt, TheOnlyElementEmptiesTheArray) {
  Array array;
  array.Append(1);
  array.RemoveAt(0);
  EXPECT_EQ(array.m_firstBlock, nullptr);
  EXPECT_EQ(array.m_lastBlock, nullptr);
  EXPECT_EQ(array.m_cursorBlock, nullptr);
  EXPECT_EQ(array.m_count, 0);
  EXPECT_EQ(array.m_freeSlots, 0u);
  EXPECT_EQ(array.m_cursorStart, -1);
}

// Releasing a block of one element links its neighbours and puts the cursor on the first
// block; wherever the block sat, the list's ends stay right.
struct ReleaseCase : NamedCase {
  std::vector<uint32_t> blocks;
  int32_t index;
  std::vector<uint32_t> blocksAfter;
};

void PrintTo(const ReleaseCase& release, std::ostream* out) {
  *out << release.name;
}

class ReleasingRemoval : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(ReleasingRemoval, UnlinksTheBlockAndMovesTheCursorToTheFirst) {
  const ReleaseCase& release = GetParam();
  Array array;
  BuildNumberedBlocks(array, release.blocks);
  const uint32_t freeBefore = array.m_freeSlots;
  array.Locate(array.m_count - 1);

  array.RemoveAt(release.index);

  EXPECT_EQ(BlockSizes(array), release.blocksAfter);
  EXPECT_EQ(array.m_freeSlots, freeBefore - (kBlockCapacity - 1));
  EXPECT_EQ(array.m_cursorBlock, array.m_firstBlock);
  EXPECT_EQ(array.m_cursorStart, 0);
  EXPECT_EQ(array.m_firstBlock->prev, nullptr);
  EXPECT_EQ(array.m_lastBlock->next, nullptr);
  std::vector<uint32_t> expected = Numbers(static_cast<uint32_t>(array.m_count) + 1);
  expected.erase(expected.begin() + release.index);
  EXPECT_EQ(Contents(array), expected);
  EXPECT_EQ(array.Verify(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, ReleasingRemoval,
    ::testing::Values(ReleaseCase{"MiddleBlock",
                                  {kBlockCapacity, 1, kBlockCapacity},
                                  kBlockCapacity,
                                  {kBlockCapacity, kBlockCapacity}},
                      ReleaseCase{"FirstBlock", {1, kBlockCapacity, 30}, 0, {kBlockCapacity, 30}},
                      ReleaseCase{"LastBlock",
                                  {kBlockCapacity, 30, 1},
                                  kBlockCapacity + 30,
                                  {kBlockCapacity, 30}}),
    CaseName());

}  // namespace
