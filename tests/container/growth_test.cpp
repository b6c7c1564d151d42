// Growth at the full block capacity of 500: the first block, appends, insertions that shift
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

namespace {

using Array = Observed<CBlockArray<uint32_t>>;

constexpr uint32_t kNew = 100000;  // a record that no numbered block holds

TEST(FirstElement, AppendAndInsertAtZeroBothCreateTheFirstBlock) {
  for (const bool byInsert : {false, true}) {
    SCOPED_TRACE(byInsert ? "InsertAt(0)" : "Append");
    Array array;
    EXPECT_EQ(byInsert ? array.InsertAt(0, kNew) : array.Append(kNew), 0);
    EXPECT_EQ(array.m_count, 1);
    EXPECT_EQ(array.m_cursorStart, 0);
    EXPECT_EQ(array.m_freeSlots, 499u);
    EXPECT_NE(array.m_firstBlock, nullptr);
    EXPECT_EQ(array.m_lastBlock, array.m_firstBlock);
    EXPECT_EQ(array.m_cursorBlock, array.m_firstBlock);
    EXPECT_EQ(array.calls.policyCalls, 0);
    EXPECT_EQ(array.Verify(), nullptr);
  }
}

TEST(FirstElement, ABlockCapacityOfZeroRefusesToGrowWithoutAllocating) {
  Array array(0);
  allocation::FailNth(1, true);
  EXPECT_EQ(array.Append(kNew), -1);
  EXPECT_EQ(array.InsertAt(0, kNew), -1);
  EXPECT_EQ(allocation::Disarm(), 0u);
  EXPECT_EQ(array.m_firstBlock, nullptr);
  EXPECT_EQ(array.Verify(), nullptr);
}

TEST(InsertAt, AnIndexPastTheEndChangesNothing) {
  Array array;
  BuildNumberedBlocks(array, {500, 20});
  array.Locate(510);
  for (const int32_t index : {521, 522, -1, std::numeric_limits<int32_t>::min()}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(array.InsertAt(index, kNew), -1);
    EXPECT_EQ(BlockSizes(array), (std::vector<uint32_t>{500, 20}));
    EXPECT_EQ(array.m_freeSlots, 480u);
    EXPECT_EQ(array.m_cursorBlock, array.m_lastBlock);
    EXPECT_EQ(array.m_cursorStart, 500);
    EXPECT_EQ(array.calls.policyCalls, 0);
  }
  EXPECT_EQ(Contents(array), Numbers(520));
}

// A single full block B holding 0 to 499; InsertAt(200, X).
TEST(InsertAt, SplitsAFullBlockAtTheInsertionSlot) {
  Array array;
  BuildNumberedBlocks(array, {500});
  auto* original = array.m_firstBlock;

  EXPECT_EQ(array.InsertAt(200, kNew), 200);

  EXPECT_EQ(BlockSizes(array), (std::vector<uint32_t>{201, 300}));
  EXPECT_EQ(array.m_firstBlock, original);  // B keeps the head, N follows it
  EXPECT_EQ(array.m_firstBlock->items[200], kNew);
  EXPECT_EQ(array.m_lastBlock->items[0], 200u);  // the displaced element, now index 201
  EXPECT_EQ(array.m_count, 501);
  EXPECT_EQ(array.m_freeSlots, 499u);
  EXPECT_EQ(array.m_cursorBlock, original);
  EXPECT_EQ(array.m_cursorStart, 0);
  EXPECT_EQ(array.calls.policyCalls, 1);  // consulted, and 499 free slots are no reason
  EXPECT_EQ(array.calls.compactions, 0);
  std::vector<uint32_t> expected = Numbers(500);
  expected.insert(expected.begin() + 200, kNew);
  EXPECT_EQ(Contents(array), expected);
  EXPECT_EQ(array.Verify(), nullptr);
}

TEST(InsertAt, LandsInTheBlockOfTheDisplacedElementNotInTheFreeSlotsBeforeIt) {
  Array array;
  BuildNumberedBlocks(array, {400, 300});
  EXPECT_EQ(array.InsertAt(400, kNew), 400);
  EXPECT_EQ(BlockSizes(array), (std::vector<uint32_t>{400, 301}));
  EXPECT_EQ(array.m_lastBlock->items[0], kNew);
  EXPECT_EQ(array.m_freeSlots, 299u);
  EXPECT_EQ(array.m_cursorBlock, array.m_lastBlock);
  EXPECT_EQ(array.m_cursorStart, 400);
  EXPECT_EQ(array.calls.compactions, 0);
  EXPECT_EQ(array.Verify(), nullptr);
}

TEST(Append, StartsANewBlockAfterAFullLastOneEvenWithRoomEarlier) {
  Array array;
  BuildNumberedBlocks(array, {300, 500});
  EXPECT_EQ(array.Append(kNew), 800);
  EXPECT_EQ(BlockSizes(array), (std::vector<uint32_t>{300, 500, 1}));
  EXPECT_EQ(array.m_freeSlots, 699u);
  EXPECT_EQ(array.m_cursorBlock, array.m_lastBlock);
  EXPECT_EQ(array.m_cursorStart, 800);
  EXPECT_EQ(array.calls.policyCalls, 0);  // 699 free slots, and still no compaction
  EXPECT_EQ(array.Verify(), nullptr);
}

TEST(SetAt, OverwritesInPlaceAndIgnoresIndexesPastTheEnd) {
  Array array;
  BuildNumberedBlocks(array, {500, 500, 10});
  array.SetAt(700, kNew);
  EXPECT_EQ(PeekAt(array, 700), kNew);
  EXPECT_EQ(BlockSizes(array), (std::vector<uint32_t>{500, 500, 10}));
  EXPECT_EQ(array.m_cursorStart, 500);

  std::vector<uint32_t> expected = Contents(array);
  for (const int32_t index : {1010, 1011, -1}) array.SetAt(index, kNew + 1);
  EXPECT_EQ(Contents(array), expected);
  EXPECT_EQ(array.m_cursorStart, 500);
  EXPECT_EQ(array.Verify(), nullptr);
}

// Which calls consult NeedsCompaction: every insertion before the end and every removal
// that shifts, and nothing else. The policy is told to say no, so that only the
// consultation is seen.
struct ConsultationCase {
  const char* name;
  std::vector<uint32_t> blocks;
  std::function<void(Array&)> call;
  int policyCalls;
};

void PrintTo(const ConsultationCase& consultation, std::ostream* out) {
  *out << consultation.name;
}

class PolicyConsultation : public ::testing::TestWithParam<ConsultationCase> {};

TEST_P(PolicyConsultation, HappensExactlyWhenTheCallCanLeaveSlack) {
  const ConsultationCase& consultation = GetParam();
  Array array;
  BuildNumberedBlocks(array, consultation.blocks);
  array.compactionAllowed = false;
  consultation.call(array);
  EXPECT_EQ(array.calls.policyCalls, consultation.policyCalls);
  EXPECT_EQ(array.Verify(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, PolicyConsultation,
    ::testing::Values(
        ConsultationCase{"AppendToAnEmptyArray", {}, [](Array& a) { a.Append(kNew); }, 0},
        ConsultationCase{"AppendIntoTheLastBlock", {500, 7}, [](Array& a) { a.Append(kNew); }, 0},
        ConsultationCase{"AppendAfterAFullBlock", {500}, [](Array& a) { a.Append(kNew); }, 0},
        ConsultationCase{"InsertAtTheEnd", {500, 7}, [](Array& a) { a.InsertAt(507, kNew); }, 0},
        ConsultationCase{
            "InsertAtZeroOfAnEmptyArray", {}, [](Array& a) { a.InsertAt(0, kNew); }, 0},
        ConsultationCase{"InsertThatShifts", {500, 7}, [](Array& a) { a.InsertAt(503, kNew); }, 1},
        ConsultationCase{"InsertThatSplits", {500, 7}, [](Array& a) { a.InsertAt(0, kNew); }, 1},
        ConsultationCase{"InsertPastTheEnd", {500, 7}, [](Array& a) { a.InsertAt(508, kNew); }, 0},
        ConsultationCase{"RemoveThatShifts", {500, 7}, [](Array& a) { a.RemoveAt(3); }, 1},
        ConsultationCase{"RemoveTheLastOfABlock", {500, 7}, [](Array& a) { a.RemoveAt(506); }, 1},
        ConsultationCase{
            "RemoveThatReleasesABlock", {500, 1, 7}, [](Array& a) { a.RemoveAt(500); }, 0},
        ConsultationCase{"RemoveTheOnlyElement", {1}, [](Array& a) { a.RemoveAt(0); }, 0},
        ConsultationCase{"RemovePastTheEnd", {500, 7}, [](Array& a) { a.RemoveAt(507); }, 0},
        ConsultationCase{"SetAt", {500, 7}, [](Array& a) { a.SetAt(3, kNew); }, 0},
        ConsultationCase{"Clear", {500, 7}, [](Array& a) { a.Clear(); }, 0}),
    [](const ::testing::TestParamInfo<ConsultationCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
