// The block array's positional calls at small block capacities, where splits, released blocks,
// compactions and long block lists come within a few dozen elements, some with allocations
// failing, checked after every step against a std::vector and the container's verifier.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "checked_calls.h"
#include "container/block_array.h"
#include "fuzz_support.h"

namespace {

constexpr int32_t kCapacities[] = {1, 2, 3, 4, 5, 7, 8, 16, kBlockCapacity};
// Growing makes no call once the model holds this many, which bounds the cost of Check, as that
// reads every element after every step.
constexpr size_t kMostElements = 4000;

class SmallBlockArray : public CBlockArray<uint32_t> {
 public:
  explicit SmallBlockArray(int32_t blockCapacity) : CBlockArray(blockCapacity) {}
};

// Makes each call on the array first and then applies its expected effect to m_model. A failure
// armed by one step waits in m_failure for the next call run through it, which uses it up whether
// or not that call allocates.
class ArrayUnderTest {
 public:
  explicit ArrayUnderTest(int32_t blockCapacity) : m_array(blockCapacity) {}

  void Run(FuzzInput& input) {
    while (!input.Empty()) {
      Step(input);
      Check();
    }
  }

 private:
  int32_t Count() const { return static_cast<int32_t>(m_model.size()); }

  // An index in [0, limit), or `limit` itself, which is out of range, for the highest byte.
  static int32_t Index(uint8_t choice, int32_t limit) {
    if (choice == 0xFF || limit == 0) return limit;
    // A choice is at most 254 here, so the quotient stays below `limit`: with limit 10, choice 127
    // gives 4 and 254 gives 9. With a limit above 255 some indexes are passed over.
    return static_cast<int32_t>(static_cast<uint32_t>(choice) * static_cast<uint32_t>(limit) / 255);
  }

  void Step(FuzzInput& input) {
    const uint8_t operation = input.Byte();
    switch (operation % 10) {
      case 0:
        Append();
        break;
      case 1:
        // The limit is one more than the count because inserting at the count is valid; the
        // highest byte then gives Count() + 1, which must be refused.
        InsertAt(Index(input.Byte(), Count() + 1));
        break;
      case 2:
        RemoveAt(Index(input.Byte(), Count()));
        break;
      case 3:
        GetAt(Index(input.Byte(), Count()));
        break;
      case 4:
        SetAt(Index(input.Byte(), Count()));
        break;
      case 5:
        m_failure.Arm(input.Byte());
        break;
      case 6:
        Compact();
        break;
      case 7:
        // Up to 63 appends, of which only the first can meet an armed failure.
        for (uint8_t n = input.Byte() % 64; n > 0; --n) Append();
        break;
      case 8: {
        const int32_t index = Index(input.Byte(), Count() + 1);
        // The index stays the same, so each new element lands in front of the one before it,
        // filling and splitting blocks around one spot.
        for (uint8_t n = input.Byte() % 32; n > 0; --n) InsertAt(index);
        break;
      }
      default:
        // Of the operation bytes that reach this case only 249 is this high, so clearing is rare
        // and does not keep the array short.
        if (operation >= 0xF0) {
          Clear();
        } else {
          const int32_t index = Index(input.Byte(), Count());
          // Elements behind the index move down into it, so the run removes neighbours. With 5
          // elements and index 3, two calls remove something and the rest are out of range.
          for (uint8_t n = input.Byte() % 32; n > 0; --n) RemoveAt(std::min(index, Count()));
        }
        break;
    }
  }

  // A call that may grow the array: it either did what the model does, or, having met the
  // armed failure, answered -1 and left the elements, blocks and free slots as they were.
  template <typename Grow>
  void Growing(int32_t expected, Grow grow) {
    if (m_model.size() >= kMostElements) return;
    const std::vector<uint32_t> sizesBefore = BlockSizes();
    const uint32_t freeBefore = m_array.m_freeSlots;
    int32_t result = 0;
    const CallOutcome outcome = m_failure.Run([&] { result = grow(); });
    if (outcome.failed) {
      Require(result == -1, "a call that met a failing allocation did not answer -1");
      Require(BlockSizes() == sizesBefore && m_array.m_freeSlots == freeBefore,
              "a call that met a failing allocation changed the blocks");
      // The caller leaves the model alone when the array's count has not moved, so Check then
      // compares the elements with those from before the call.
      return;
    }
    Require(result == expected, "a growing call answered another index than the model");
  }

  void Append() {
    const uint32_t value = m_nextValue++;
    Growing(Count(), [&] { return m_array.Append(value); });
    // The array's own count tells whether the call took effect; it has not moved after a failed
    // allocation or when Growing made no call.
    if (Count() < m_array.m_count) m_model.push_back(value);
  }

  void InsertAt(int32_t index) {
    const uint32_t value = m_nextValue++;
    if (index > Count()) {
      const CallOutcome outcome = m_failure.Run([&] {
        Require(m_array.InsertAt(index, value) == -1, "InsertAt past the end did not refuse");
      });
      Require(outcome.allocations == 0, "InsertAt past the end allocated");
      return;
    }
    // Taken before the call, because the model's count has changed by the time it is used. An
    // insertion at the end is not held to the compaction policy.
    const bool inTheMiddle = index < Count();
    Growing(index, [&] { return m_array.InsertAt(index, value); });
    if (Count() == m_array.m_count) return;
    m_model.insert(m_model.begin() + index, value);
    // The policy was asked and, where it said so, the compaction ran.
    if (inTheMiddle) Require(!m_array.NeedsCompaction(), "an insertion left a compaction due");
  }

  void RemoveAt(int32_t index) {
    const size_t blocksBefore = BlockSizes().size();
    const CallOutcome outcome = m_failure.Run([&] { m_array.RemoveAt(index); });
    Require(outcome.allocations == 0, "RemoveAt allocated");
    // The array is called with an index out of range too; the model then stays as it is, and Check
    // shows whether the array did.
    if (index >= Count()) return;
    m_model.erase(m_model.begin() + index);
    // When the number of blocks fell, the policy is not checked.
    if (BlockSizes().size() == blocksBefore) {
      Require(!m_array.NeedsCompaction(), "a removal that shifted left a compaction due");
    }
  }

  void GetAt(int32_t index) {
    // Returns before the call, since the result is dereferenced below; an armed failure stays
    // armed for a later call.
    if (index >= Count()) return;
    uint32_t value = 0;
    const CallOutcome outcome = m_failure.Run([&] { value = *m_array.GetAt(index); });
    Require(outcome.allocations == 0, "GetAt allocated");
    Require(value == m_model[static_cast<size_t>(index)], "GetAt read another element");
    const int32_t start = m_array.m_cursorStart;
    // The cursor must rest on the block holding the index: a block that starts at 8 with 3
    // elements covers 8 to 10.
    Require(start <= index && index < start + static_cast<int32_t>(m_array.m_cursorBlock->used),
            "GetAt left the cursor on another block");
  }

  void SetAt(int32_t index) {
    const uint32_t value = m_nextValue++;
    const CallOutcome outcome = m_failure.Run([&] { m_array.SetAt(index, value); });
    Require(outcome.allocations == 0, "SetAt allocated");
    if (index < Count()) m_model[static_cast<size_t>(index)] = value;
  }

  void Compact() {
    const CallOutcome outcome = m_failure.Run([&] { m_array.Compact(); });
    Require(outcome.allocations == 0, "Compact allocated");
    const char* broken = m_array.VerifyCompacted();
    if (broken != nullptr) PropertyBroken(std::string("after Compact: ") + broken);
  }

  void Clear() {
    const CallOutcome outcome = m_failure.Run([&] { m_array.Clear(); });
    Require(outcome.allocations == 0, "Clear allocated");
    m_model.clear();
  }

  // Equal results before and after a call mean the same number of blocks with the same fill, in
  // list order.
  std::vector<uint32_t> BlockSizes() const {
    std::vector<uint32_t> sizes;
    for (const auto* block = m_array.m_firstBlock; block != nullptr; block = block->next) {
      sizes.push_back(block->used);
    }
    return sizes;
  }

  // The order matters: the structure is verified before any element is read through it, and the
  // counts are compared before the model's indexes are used on the array.
  void Check() {
    const char* broken = m_array.Verify();
    if (broken != nullptr) PropertyBroken(std::string("the container is broken: ") + broken);
    Require(m_array.m_count == Count(), "the count differs from the model");
    // Reading every element moves the cursor, so without this each step would start from where the
    // check ended.
    WithoutMovingTheCursor(m_array, [&] {
      for (int32_t index = 0; index < Count(); ++index) {
        Require(*m_array.GetAt(index) == m_model[static_cast<size_t>(index)],
                "an element differs from the model");
      }
    });
  }

  SmallBlockArray m_array;
  std::vector<uint32_t> m_model;
  // Every write takes a new number, even one that is then refused, so an element in the wrong
  // place differs from the model's.
  uint32_t m_nextValue = 1;
  ArmedFailure m_failure;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ArmedFailure::ReportCheckedCallsAtExit("block_array");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  // The first byte picks the capacity for the whole input: 12 modulo the nine entries is 3, which
  // gives capacity 4.
  const int32_t capacity = kCapacities[input.Byte() % (sizeof(kCapacities) / sizeof(int32_t))];
  ArrayUnderTest(capacity).Run(input);
  // The array is a member of the temporary above and is already destroyed here, so its last
  // allocator calls come before this.
  allocation::Disarm();
  return 0;
}
