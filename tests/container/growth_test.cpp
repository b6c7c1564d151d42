// Growth at the product's block capacity: the first block, appends, insertions that shift
// and insertions that split, and when the compaction policy is consulted.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "container/allocation.h"
#include "container/block_array.h"
#include "tests/container/observed_array.h"
#include "tests/named_case.h"

namespace {

using Array = Observed<CBlockArray<uint32_t>>;

constexpr uint32_t kNew = 100000;  // a record that no numbered block holds

// In an empty array index 0 is also the end, so both calls must reach the same state. The loop
// checks each against one set of expectations, on a fresh array per pass.
TEST(FirstElement, AppendAndInsertAtZeroBothCreateTheFirstBlock) {
  for (const bool byInsert : {false, true}) {
    SCOPED_TRACE(byInsert ? "InsertAt(0)" : "Append");
    Array array;
    EXPECT_EQ(byInsert ? array.InsertAt(0, kNew) : array.Append(kNew), 0);
    EXPECT_EQ(array.m_count, 1);
    EXPECT_EQ(array.m_cursorStart, 0);
    // Free slots count the unused room in allocated blocks: one block less the record just stored.
    EXPECT_EQ(array.m_freeSlots, kBlockCapacity - 1u);
    EXPECT_NE(array.m_firstBlock, nullptr);
    EXPECT_EQ(array.m_lastBlock, array.m_firstBlock);
    EXPECT_EQ(array.m_cursorBlock, array.m_firstBlock);
    EXPECT_EQ(array.calls.policyCalls, 0);
    EXPECT_EQ(array.Verify(), nullptr);
  }
}

TEST(FirstElement, ABlockCapacityOfZeroRefusesToGrowWithoutAllocating) {
  Array array(0);
  // A result of -1 alone would not tell a refusal from an allocation that was tried and failed, so
  // the failure is armed before both calls and Disarm must then report 0.
  allocation::FailNth(1, true);
  EXPECT_EQ(array.Append(kNew), -1);
  EXPECT_EQ(array.InsertAt(0, kNew), -1);
  EXPECT_EQ(allocation::Disarm(), 0u);
  EXPECT_EQ(array.m_firstBlock, nullptr);
  EXPECT_EQ(array.Verify(), nullptr);
}

TEST(InsertAt, AnIndexPastTheEndChangesNothing) {
  Array array;
  BuildNumberedBlocks(array, {kBlockCapacity, 20});
  // Parks the cursor on the second block, away from the head, so that the checks in the loop would
  // notice a rejected insertion that moved it.
  array.Locate(kBlockCapacity + 10);
  // The count is kBlockCapacity + 20, and inserting at exactly that index would be a valid append,
  // so the first bad index is one higher. The negative values would turn into huge ones if
  // converted to unsigned.
  for (const int32_t index :
       {kBlockCapacity + 21, kBlockCapacity + 22, -1, std::numeric_limits<int32_t>::min()}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(array.InsertAt(index, kNew), -1);
    EXPECT_EQ(BlockSizes(array), (std::vector<uint32_t>{kBlockCapacity, 20}));
    EXPECT_EQ(array.m_freeSlots, kBlockCapacity - 20u);
    EXPECT_EQ(array.m_cursorBlock, array.m_lastBlock);
    EXPECT_EQ(array.m_cursorStart, kBlockCapacity);
    EXPECT_EQ(array.calls.policyCalls, 0);
  }
  EXPECT_EQ(Contents(array), Numbers(kBlockCapacity + 20));
}

// A single full block B holding 0, 1, 2 ...; InsertAt(slot, X) at two fifths of it.
TEST(InsertAt, SplitsAFullBlockAtTheInsertionSlot) {
  // Off centre on purpose: a split at the middle of the block would give other sizes than a split
  // at the slot. Were the capacity 1000, the slot would be 400 and the blocks would end up with
  // 401 and 600 records.
  constexpr int32_t kSlot = kBlockCapacity * 2 / 5;
  Array array;
  BuildNumberedBlocks(array, {kBlockCapacity});
  // Taken before the insertion, because afterwards only this pointer can show which of the two
  // blocks is the old one.
  auto* original = array.m_firstBlock;

  EXPECT_EQ(array.InsertAt(kSlot, kNew), kSlot);

  EXPECT_EQ(BlockSizes(array), (std::vector<uint32_t>{kSlot + 1, kBlockCapacity - kSlot}));
  EXPECT_EQ(array.m_firstBlock, original);  // B keeps the head, N follows it
  EXPECT_EQ(array.m_firstBlock->items[kSlot], kNew);
  EXPECT_EQ(array.m_lastBlock->items[0], uint32_t{kSlot});  // the displaced element, one on
  EXPECT_EQ(array.m_count, kBlockCapacity + 1);
  // Two blocks hold one record more than a single block's capacity, which leaves one slot less
  // than a block free.
  EXPECT_EQ(array.m_freeSlots, kBlockCapacity - 1u);
  EXPECT_EQ(array.m_cursorBlock, original);
  EXPECT_EQ(array.m_cursorStart, 0);
  EXPECT_EQ(array.calls.policyCalls, 1);  // consulted, and less than a block free is no reason
  EXPECT_EQ(array.calls.compactions, 0);
  std::vector<uint32_t> expected = Numbers(kBlockCapacity);
  expected.insert(expected.begin() + kSlot, kNew);
  EXPECT_EQ(Contents(array), expected);
  EXPECT_EQ(array.Verify(), nullptr);
}

TEST(InsertAt, LandsInTheBlockOfTheDisplacedElementNotInTheFreeSlotsBeforeIt) {
  Array array;
  // Together the blocks hold seven fifths of a capacity, so both have room but they could not fit
  // into one. With a capacity of 1000 they hold 800 and 600, and 599 slots stay free after the
  // insertion.
  constexpr int32_t kFirst = kBlockCapacity * 4 / 5, kSecond = kBlockCapacity * 3 / 5;
  BuildNumberedBlocks(array, {kFirst, kSecond});
  // Index kFirst is both the slot after the first block's last record and slot 0 of the second
  // block. The sizes checked next show that the second reading wins.
  EXPECT_EQ(array.InsertAt(kFirst, kNew), kFirst);
  EXPECT_EQ(BlockSizes(array), (std::vector<uint32_t>{kFirst, kSecond + 1}));
  EXPECT_EQ(array.m_lastBlock->items[0], kNew);
  EXPECT_EQ(array.m_freeSlots, uint32_t{2 * kBlockCapacity - kFirst - kSecond - 1});
  EXPECT_EQ(array.m_cursorBlock, array.m_lastBlock);
  EXPECT_EQ(array.m_cursorStart, kFirst);
  EXPECT_EQ(array.calls.compactions, 0);
  EXPECT_EQ(array.Verify(), nullptr);
}

TEST(Append, StartsANewBlockAfterAFullLastOneEvenWithRoomEarlier) {
  Array array;
  constexpr int32_t kFirst = kBlockCapacity * 3 / 5;
  BuildNumberedBlocks(array, {kFirst, kBlockCapacity});
  // The returned index is the old count. With a capacity of 1000 the blocks hold 600 and 1000, the
  // new record gets index 1600, and 1399 slots are free: 400 in the first block and 999 in the new
  // one.
  EXPECT_EQ(array.Append(kNew), kFirst + kBlockCapacity);
  EXPECT_EQ(BlockSizes(array), (std::vector<uint32_t>{kFirst, kBlockCapacity, 1}));
  EXPECT_EQ(array.m_freeSlots, uint32_t{2 * kBlockCapacity - kFirst - 1});
  EXPECT_EQ(array.m_cursorBlock, array.m_lastBlock);
  EXPECT_EQ(array.m_cursorStart, kFirst + kBlockCapacity);
  EXPECT_EQ(array.calls.policyCalls, 0);  // more than a block free, and still no compaction
  EXPECT_EQ(array.Verify(), nullptr);
}

TEST(SetAt, OverwritesInPlaceAndIgnoresIndexesPastTheEnd) {
  Array array;
  BuildNumberedBlocks(array, {kBlockCapacity, kBlockCapacity, 10});
  // The middle of the second block, so the write has to move the cursor to a block that is neither
  // first nor last.
  const int32_t inSecondBlock = kBlockCapacity + kBlockCapacity / 2;
  array.SetAt(inSecondBlock, kNew);
  EXPECT_EQ(PeekAt(array, inSecondBlock), kNew);
  EXPECT_EQ(BlockSizes(array), (std::vector<uint32_t>{kBlockCapacity, kBlockCapacity, 10}));
  EXPECT_EQ(array.m_cursorStart, kBlockCapacity);

  // Taken after the valid write, so it already includes kNew at that index.
  std::vector<uint32_t> expected = Contents(array);
  // The last valid index is 2 * kBlockCapacity + 9. Unlike InsertAt, SetAt does not accept the
  // count itself as an index.
  for (const int32_t index : {2 * kBlockCapacity + 10, 2 * kBlockCapacity + 11, -1}) {
    // A value different from the one already written, so that a stray write could not hide behind
    // an equal record.
    array.SetAt(index, kNew + 1);
  }
  EXPECT_EQ(Contents(array), expected);
  EXPECT_EQ(array.m_cursorStart, kBlockCapacity);
  EXPECT_EQ(array.Verify(), nullptr);
}

// Which calls consult NeedsCompaction: every insertion before the end and every removal
// that shifts, and nothing else. The policy is told to say no, so that only the
// consultation is seen.
struct ConsultationCase : NamedCase {
  // Sizes of the blocks to build before the call; an empty list leaves the array empty.
  std::vector<uint32_t> blocks;
  // Receives the array by reference, so the counters read afterwards are those of the array it
  // changed. Any result of the call is dropped.
  std::function<void(Array&)> call;
  int policyCalls;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ConsultationCase. Failures then show the case name instead of raw bytes.
void PrintTo(const ConsultationCase& consultation, std::ostream* out) {
  *out << consultation.name;
}

class PolicyConsultation : public ::testing::TestWithParam<ConsultationCase> {};

TEST_P(PolicyConsultation, HappensExactlyWhenTheCallCanLeaveSlack) {
  const ConsultationCase& consultation = GetParam();
  Array array;
  BuildNumberedBlocks(array, consultation.blocks);
  // Has to be set before the call under test, since the policy is consulted during it.
  array.compactionAllowed = false;
  consultation.call(array);
  EXPECT_EQ(array.calls.policyCalls, consultation.policyCalls);
  EXPECT_EQ(array.Verify(), nullptr);
}

// With blocks of kBlockCapacity and 7, inserting at kBlockCapacity + 7 is an append and asks
// nothing, + 3 shifts within the last block and asks once, and + 8 is rejected. For removals the
// deciding point is whether the block survives: taking the last record of a block that keeps
// others still asks once, while taking the only record of a block asks nothing.
INSTANTIATE_TEST_SUITE_P(
    Calls, PolicyConsultation,
    ::testing::Values(
        ConsultationCase{"AppendToAnEmptyArray", {}, [](Array& a) { a.Append(kNew); }, 0},
        ConsultationCase{
            "AppendIntoTheLastBlock", {kBlockCapacity, 7}, [](Array& a) { a.Append(kNew); }, 0},
        ConsultationCase{
            "AppendAfterAFullBlock", {kBlockCapacity}, [](Array& a) { a.Append(kNew); }, 0},
        ConsultationCase{"InsertAtTheEnd",
                         {kBlockCapacity, 7},
                         [](Array& a) { a.InsertAt(kBlockCapacity + 7, kNew); },
                         0},
        ConsultationCase{
            "InsertAtZeroOfAnEmptyArray", {}, [](Array& a) { a.InsertAt(0, kNew); }, 0},
        ConsultationCase{"InsertThatShifts",
                         {kBlockCapacity, 7},
                         [](Array& a) { a.InsertAt(kBlockCapacity + 3, kNew); },
                         1},
        ConsultationCase{
            "InsertThatSplits", {kBlockCapacity, 7}, [](Array& a) { a.InsertAt(0, kNew); }, 1},
        ConsultationCase{"InsertPastTheEnd",
                         {kBlockCapacity, 7},
                         [](Array& a) { a.InsertAt(kBlockCapacity + 8, kNew); },
                         0},
        ConsultationCase{
            "RemoveThatShifts", {kBlockCapacity, 7}, [](Array& a) { a.RemoveAt(3); }, 1},
        ConsultationCase{"RemoveTheLastOfABlock",
                         {kBlockCapacity, 7},
                         [](Array& a) { a.RemoveAt(kBlockCapacity + 6); },
                         1},
        ConsultationCase{"RemoveThatReleasesABlock",
                         {kBlockCapacity, 1, 7},
                         [](Array& a) { a.RemoveAt(kBlockCapacity); },
                         0},
        ConsultationCase{"RemoveTheOnlyElement", {1}, [](Array& a) { a.RemoveAt(0); }, 0},
        ConsultationCase{"RemovePastTheEnd",
                         {kBlockCapacity, 7},
                         [](Array& a) { a.RemoveAt(kBlockCapacity + 7); },
                         0},
        ConsultationCase{"SetAt", {kBlockCapacity, 7}, [](Array& a) { a.SetAt(3, kNew); }, 0},
        ConsultationCase{"Clear", {kBlockCapacity, 7}, [](Array& a) { a.Clear(); }, 0}),
    CaseName());

}  // namespace
