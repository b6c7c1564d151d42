#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/container/observed_array.h"

// A seeded random walk of block array calls, checked against a reference model after every
// call. The model keeps the elements in a std::vector and the block layout as a list of
// sizes, and derives from the rules alone what each call must return, which blocks it must
// leave, where the cursor must end, when the compaction policy must be consulted and which
// elements a search must probe. Driver<A, B, ...> runs several implementations through the
// same walk; since each must equal the model on all of that, they also equal each other.
namespace differential {

using Key = uint64_t;

enum class Call { kAppend, kInsertAt, kRemoveAt, kSetAt, kGetAt, kLocate, kSearch, kClear };

struct Operation {
  Call call = Call::kAppend;
  int32_t index = 0;                 // the position; for Search the start of the range
  int32_t end = 0;                   // Search: the end of the range, exclusive
  Key key = 0;                       // the record written, or the key searched for
  bool passesInsertionPoint = true;  // Search: an insertion point is given, not null
};

inline std::ostream& operator<<(std::ostream& out, const Operation& operation) {
  switch (operation.call) {
    case Call::kAppend:
      return out << "Append(" << operation.key << ")";
    case Call::kInsertAt:
      return out << "InsertAt(" << operation.index << ", " << operation.key << ")";
    case Call::kRemoveAt:
      return out << "RemoveAt(" << operation.index << ")";
    case Call::kSetAt:
      return out << "SetAt(" << operation.index << ", " << operation.key << ")";
    case Call::kGetAt:
      return out << "GetAt(" << operation.index << ")";
    case Call::kLocate:
      return out << "Locate(" << operation.index << ")";
    case Call::kSearch:
      return out << "Search(" << operation.key << ", [" << operation.index << ", " << operation.end
                 << ")" << (operation.passesInsertionPoint ? "" : ", no insertion point") << ")";
    case Call::kClear:
      return out << "Clear()";
  }
  return out;
}

// A value no search writes: it shows that the insertion point was left alone.
constexpr int32_t kUntouched = -7777;

// What one call showed: what it returned and what it did through the virtual table.
struct Outcome {
  int32_t result = 0;  // Append, InsertAt, Search: the index returned; Locate: the block's position
  Key element = 0;     // GetAt: the record read
  int32_t insertionPoint = kUntouched;  // Search
  std::vector<Key> probes;              // Search: the elements compared with the key, in order
  VirtualCalls calls;
  bool operator==(const Outcome&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
  out << "result " << outcome.result << ", element " << outcome.element << ", insertion point "
      << outcome.insertionPoint << ", probes [";
  for (Key probe : outcome.probes) out << " " << probe;
  return out << " ], policy calls " << outcome.calls.policyCalls << ", compactions "
             << outcome.calls.compactions << ", FreeBlocks calls " << outcome.calls.freeBlocksCalls;
}

// The layout and the cursor of an array.
struct Shape {
  std::vector<uint32_t> blockSizes;
  int32_t cursorBlock = -1;  // position of the cursor block in the list; -1 without blocks
  int32_t cursorStart = -1;
  uint32_t freeSlots = 0;
  int32_t count = 0;
  bool operator==(const Shape&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Shape& shape) {
  out << "count " << shape.count << ", free " << shape.freeSlots << ", cursor block "
      << shape.cursorBlock << " from " << shape.cursorStart << ", blocks [";
  for (uint32_t size : shape.blockSizes) out << " " << size;
  return out << " ]";
}

template <typename Array>
Shape ShapeOf(const Array& array) {
  return {BlockSizes(array), BlockPosition(array, array.m_cursorBlock), array.m_cursorStart,
          array.m_freeSlots, array.m_count};
}

// Whether the array has `shape`: ShapeOf(array) == shape, in one pass over the blocks and
// without building a Shape, as the walk asks it after every call.
template <typename Array>
bool HasShape(const Array& array, const Shape& shape) {
  if (array.m_cursorStart != shape.cursorStart || array.m_freeSlots != shape.freeSlots ||
      array.m_count != shape.count) {
    return false;
  }
  const uint32_t* const sizes = shape.blockSizes.data();
  const size_t blocks = shape.blockSizes.size();
  size_t position = 0;
  int32_t cursorBlock = -1;
  for (auto* block = array.m_firstBlock; block != nullptr; block = block->next, ++position) {
    if (position == blocks || block->used != sizes[position]) return false;
    if (block == array.m_cursorBlock) cursorBlock = static_cast<int32_t>(position);
  }
  return position == blocks && cursorBlock == shape.cursorBlock;
}

// How often a walk reached each path.
struct Statistics {
  int64_t calls = 0;
  int64_t splits = 0;
  int64_t releases = 0;  // RemoveAt of the only element of a block
  int64_t compactions = 0;
  int64_t blocksReleasedByCompaction = 0;
  int64_t outOfRange = 0;  // InsertAt, RemoveAt or SetAt past the end, which change nothing
  int64_t searches = 0;
  int64_t searchesFound = 0;
  int64_t clears = 0;
  int32_t peakCount = 0;
};

inline std::vector<Key> g_probes;  // what CompareKeys was shown during the current search

// Orders keys by value, and notes each element it is shown.
inline int32_t CompareKeys(const Key* key, const Key* element) {
  g_probes.push_back(*element);
  return (*key > *element) - (*key < *element);
}

// Makes one call on `array`.
template <typename Array>
Outcome Apply(Observed<Array>& array, const Operation& operation) {
  array.calls = {};
  Outcome outcome;
  switch (operation.call) {
    case Call::kAppend:
      outcome.result = array.Append(operation.key);
      break;
    case Call::kInsertAt:
      outcome.result = array.InsertAt(operation.index, operation.key);
      break;
    case Call::kRemoveAt:
      array.RemoveAt(operation.index);
      break;
    case Call::kSetAt:
      array.SetAt(operation.index, operation.key);
      break;
    case Call::kGetAt:
      outcome.element = *array.GetAt(operation.index);
      break;
    case Call::kLocate:
      outcome.result = BlockPosition(array, array.Locate(operation.index));
      break;
    case Call::kSearch:
      g_probes.clear();
      outcome.result =
          array.Search(&operation.key, operation.index, operation.end, CompareKeys,
                       operation.passesInsertionPoint ? &outcome.insertionPoint : nullptr);
      outcome.probes = std::move(g_probes);
      break;
    case Call::kClear:
      array.Clear();
      break;
  }
  outcome.calls = array.calls;
  return outcome;
}

// The reference: the elements and the block sizes, changed by the rules of growth, removal
// and compaction.
class Model {
 public:
  explicit Model(int32_t blockCapacity) : capacity_(static_cast<uint32_t>(blockCapacity)) {}

  // Applies `operation` and returns what the array must show for it.
  Outcome Apply(const Operation& operation) {
    Outcome outcome;
    ++statistics_.calls;
    const bool inRange =
        static_cast<uint32_t>(operation.index) < static_cast<uint32_t>(shape_.count);
    switch (operation.call) {
      case Call::kAppend:
        outcome.result = Append(operation.key);
        break;
      case Call::kInsertAt:
        if (operation.index == shape_.count) {
          outcome.result = Append(operation.key);
        } else if (inRange) {
          outcome.result = Insert(operation.index, operation.key, outcome.calls);
        } else {
          outcome.result = -1;
          ++statistics_.outOfRange;
        }
        break;
      case Call::kRemoveAt:
        if (inRange) {
          Remove(operation.index, outcome.calls);
        } else {
          ++statistics_.outOfRange;
        }
        break;
      case Call::kSetAt:
        if (inRange) {
          elements_[operation.index] = operation.key;
          MoveCursorTo(HolderOf(operation.index));
        } else {
          ++statistics_.outOfRange;
        }
        break;
      case Call::kGetAt:
        outcome.element = elements_[operation.index];
        MoveCursorTo(HolderOf(operation.index));
        break;
      case Call::kLocate:
        outcome.result = HolderOf(operation.index).block;
        MoveCursorTo(HolderOf(operation.index));
        break;
      case Call::kSearch:
        Search(operation, outcome);
        break;
      case Call::kClear:
        outcome.calls.freeBlocksCalls = shape_.count > 0 ? 1 : 0;
        elements_.clear();
        shape_ = Shape{};
        ++statistics_.clears;
        break;
    }
    statistics_.peakCount = std::max(statistics_.peakCount, shape_.count);
    return outcome;
  }

  const std::vector<Key>& elements() const { return elements_; }
  const Shape& shape() const { return shape_; }
  const Statistics& statistics() const { return statistics_; }

 private:
  struct Holder {
    int32_t block;  // position in the list
    int32_t start;  // index of its first element
  };

  Holder HolderOf(int32_t index) const {
    int32_t start = 0;
    for (int32_t block = 0;; ++block) {
      const auto used = static_cast<int32_t>(shape_.blockSizes[block]);
      if (index < start + used) return {block, start};
      start += used;
    }
  }

  void MoveCursorTo(Holder holder) {
    shape_.cursorBlock = holder.block;
    shape_.cursorStart = holder.start;
  }

  int32_t Append(Key key) {
    std::vector<uint32_t>& sizes = shape_.blockSizes;
    if (sizes.empty() || sizes.back() == capacity_) {
      sizes.push_back(0);
      shape_.freeSlots += capacity_;
    }
    ++sizes.back();
    --shape_.freeSlots;
    elements_.push_back(key);
    ++shape_.count;
    MoveCursorTo({static_cast<int32_t>(sizes.size()) - 1,
                  shape_.count - static_cast<int32_t>(sizes.back())});
    return shape_.count - 1;
  }

  // The new element takes the slot of the one it displaces; a full block splits there.
  int32_t Insert(int32_t index, Key key, VirtualCalls& calls) {
    std::vector<uint32_t>& sizes = shape_.blockSizes;
    const Holder holder = HolderOf(index);
    const auto offset = static_cast<uint32_t>(index - holder.start);
    if (sizes[holder.block] == capacity_) {
      sizes[holder.block] = offset + 1;
      sizes.insert(sizes.begin() + holder.block + 1, capacity_ - offset);
      shape_.freeSlots += capacity_ - 1;
      ++statistics_.splits;
    } else {
      ++sizes[holder.block];
      --shape_.freeSlots;
    }
    elements_.insert(elements_.begin() + index, key);
    ++shape_.count;
    MoveCursorTo(holder);
    ConsultPolicy(calls);
    return index;
  }

  // A block that loses its only element is released, and the policy is not consulted.
  void Remove(int32_t index, VirtualCalls& calls) {
    std::vector<uint32_t>& sizes = shape_.blockSizes;
    const Holder holder = HolderOf(index);
    elements_.erase(elements_.begin() + index);
    --shape_.count;
    if (sizes[holder.block] == 1) {
      sizes.erase(sizes.begin() + holder.block);
      shape_.freeSlots = shape_.freeSlots + 1 - capacity_;
      MoveCursorTo(sizes.empty() ? Holder{-1, -1} : Holder{0, 0});
      ++statistics_.releases;
      return;
    }
    --sizes[holder.block];
    ++shape_.freeSlots;
    MoveCursorTo(holder);
    ConsultPolicy(calls);
  }

  // Compaction is due when the free slots beyond one block exceed a tenth of the count; it
  // leaves every block but the last full.
  void ConsultPolicy(VirtualCalls& calls) {
    ++calls.policyCalls;
    const uint64_t freeSlots = shape_.freeSlots;
    if (freeSlots < capacity_ || 10 * uint64_t(shape_.count) >= (freeSlots - capacity_) * 100) {
      return;
    }
    ++calls.compactions;
    ++statistics_.compactions;
    std::vector<uint32_t>& sizes = shape_.blockSizes;
    const size_t blocksBefore = sizes.size();
    const auto count = static_cast<uint32_t>(shape_.count);
    sizes.assign(count / capacity_, capacity_);
    if (count % capacity_ != 0) sizes.push_back(count % capacity_);
    statistics_.blocksReleasedByCompaction += static_cast<int64_t>(blocksBefore - sizes.size());
    shape_.freeSlots = capacity_ - sizes.back();
    MoveCursorTo({0, 0});
  }

  // The probes are those of a plain binary search; the cursor ends on the last one.
  void Search(const Operation& operation, Outcome& outcome) {
    ++statistics_.searches;
    const auto begin = elements_.begin();
    const auto end = begin + operation.end;
    const auto lowerBound = std::lower_bound(begin + operation.index, end, operation.key);
    if (lowerBound != end && *lowerBound == operation.key) {
      outcome.result = static_cast<int32_t>(lowerBound - begin);
      ++statistics_.searchesFound;
    } else {
      outcome.result = -1;
      if (operation.passesInsertionPoint) {
        outcome.insertionPoint = static_cast<int32_t>(lowerBound - begin);
      }
    }
    int32_t lo = operation.index;
    int32_t hi = operation.end;
    int32_t mid = -1;
    while (lo < hi) {
      mid = (lo + hi) / 2;
      outcome.probes.push_back(elements_[mid]);
      if (elements_[mid] == operation.key) break;
      if (operation.key > elements_[mid]) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    if (mid >= 0) MoveCursorTo(HolderOf(mid));
  }

  const uint32_t capacity_;
  std::vector<Key> elements_;
  Shape shape_;
  Statistics statistics_;
};

// Chooses the next call from the state of the model: phases of growth up to a peak count and
// of shrinkage, down to a quarter of the peak or to nothing, with a Clear at every third
// peak; bursts at one index that split full blocks again and again (while growing) or drain
// a whole block until it is released (while shrinking); and now and then a call with an
// index past the end. Keys stay strictly ascending, so that every search has a well-defined
// answer.
class OperationSource {
 public:
  OperationSource(uint64_t seed, int32_t blockCapacity, int32_t peakCount)
      : random_(seed), longestBurst_(2 * blockCapacity + 4), peakCount_(peakCount) {}

  Operation Next(const std::vector<Key>& elements, const std::vector<uint32_t>& blockSizes) {
    const auto count = static_cast<int32_t>(elements.size());
    if (growing_ && count >= peakCount_) {
      growing_ = false;
      ++peaks_;
      shrinkFloor_ = peaks_ % 3 == 1 ? peakCount_ / 4 : 0;
      burstKeys_.clear();
      burstRemovals_ = 0;
      drainCallsLeft_ = 0;
      if (peaks_ % 3 == 2) {
        growing_ = true;
        return {Call::kClear};
      }
    }
    if (!growing_ && count <= shrinkFloor_) growing_ = true;

    if (!burstKeys_.empty()) {
      const Key key = burstKeys_.back();
      burstKeys_.pop_back();
      return {Call::kInsertAt, burstIndex_, 0, key};
    }
    if (drainCallsLeft_ > 0 && burstIndex_ < count && blockSizes.size() == drainBlocks_) {
      return ContinueDrain(blockSizes);
    }
    drainCallsLeft_ = 0;
    if (burstRemovals_ > 0 && burstIndex_ < count) {
      --burstRemovals_;
      return {Call::kRemoveAt, burstIndex_};
    }
    burstRemovals_ = 0;

    int32_t roll = Uniform(0, 999);
    const int32_t insertShare = growing_ ? 550 : 100;
    const int32_t removeShare = 650 - insertShare;
    if (roll < insertShare) {
      if (roll % 4 == 0) return AppendAfter(elements);
      return InsertAt(elements, Uniform(0, count));
    }
    roll -= insertShare;
    if (count == 0) return AppendAfter(elements);
    if (roll < removeShare) return {Call::kRemoveAt, Uniform(0, count - 1)};
    roll -= removeShare;
    if (roll < 60) return SetAt(elements, Uniform(0, count - 1));
    if (roll < 140) return {Call::kGetAt, Uniform(0, count - 1)};
    if (roll < 220) return {Call::kLocate, Uniform(0, count - 1)};
    if (roll < 320) return Search(elements);
    if (roll < 340) return OutOfRange(count);
    if (roll < 347 && !growing_) return StartDrain(elements, blockSizes);
    return StartBurst(elements, blockSizes);
  }

 private:
  static constexpr Key kFirstKey = Key{1} << 62;  // leaves room for keys before it
  static constexpr Key kLastKey = std::numeric_limits<Key>::max();
  static constexpr Key kAppendSpacing = Key{1} << 40;

  int32_t Uniform(int32_t low, int32_t high) {
    return std::uniform_int_distribution<int32_t>(low, high)(random_);
  }
  Key UniformKey(Key low, Key high) {
    return std::uniform_int_distribution<Key>(low, high)(random_);
  }

  // The keys just below and just above the slot before `index`.
  static std::pair<Key, Key> Gap(const std::vector<Key>& elements, size_t index) {
    const Key below = index > 0 ? elements[index - 1] : 0;
    if (index < elements.size()) return {below, elements[index]};
    return {below, (elements.empty() ? kFirstKey : elements.back()) + kAppendSpacing};
  }

  Operation AppendAfter(const std::vector<Key>& elements) {
    const Key last = elements.empty() ? kFirstKey : elements.back();
    return {Call::kAppend, 0, 0, last + UniformKey(1, kAppendSpacing)};
  }

  Operation InsertAt(const std::vector<Key>& elements, int32_t index) {
    const auto [below, above] = Gap(elements, static_cast<size_t>(index));
    if (above - below < 2) return AppendAfter(elements);  // no key fits between them
    return {Call::kInsertAt, index, 0, UniformKey(below + 1, above - 1)};
  }

  // A new record between the neighbours of element `index`.
  Operation SetAt(const std::vector<Key>& elements, int32_t index) {
    const Key below = Gap(elements, static_cast<size_t>(index)).first;
    const Key above = Gap(elements, static_cast<size_t>(index) + 1).second;
    return {Call::kSetAt, index, 0, UniformKey(below + 1, above - 1)};
  }

  // Whole ranges, subranges and tiny ones; keys that are present, absent, before and after
  // everything.
  Operation Search(const std::vector<Key>& elements) {
    const auto count = static_cast<int32_t>(elements.size());
    Operation search{Call::kSearch};
    if (Uniform(0, 4) < 3) {
      search.end = count;
    } else {
      search.index = Uniform(0, count);
      const int32_t room = count - search.index;
      search.end = search.index + Uniform(0, Uniform(0, 1) == 0 ? std::min(room, 2) : room);
    }
    search.passesInsertionPoint = Uniform(0, 9) != 0;
    const int32_t kind = Uniform(0, 19);
    if (kind < 8) {
      search.key = elements[Uniform(0, count - 1)];
    } else if (kind < 15) {
      const auto [below, above] = Gap(elements, static_cast<size_t>(Uniform(0, count)));
      search.key = above - below < 2 ? below : UniformKey(below + 1, above - 1);
    } else if (kind < 17) {
      search.key = 0;
    } else {
      search.key = kLastKey;
    }
    return search;
  }

  Operation OutOfRange(int32_t count) {
    const int32_t pastTheEnd[] = {count, count + 1 + Uniform(0, 3), -1,
                                  std::numeric_limits<int32_t>::min(),
                                  std::numeric_limits<int32_t>::max()};
    int32_t index = pastTheEnd[Uniform(0, 4)];
    switch (Uniform(0, 2)) {
      case 0:
        if (index == count) ++index;  // InsertAt at the end is an Append
        return {Call::kInsertAt, index, 0, kLastKey};
      case 1:
        return {Call::kRemoveAt, index};
      default:
        return {Call::kSetAt, index, 0, kLastKey};
    }
  }

  // Many calls at one index: inserting there splits full blocks again and again, removing
  // there empties stretches of blocks.
  Operation StartBurst(const std::vector<Key>& elements, const std::vector<uint32_t>& blockSizes) {
    const auto count = static_cast<int32_t>(elements.size());
    const int32_t length = Uniform(1, longestBurst_);
    burstIndex_ = Uniform(0, count - 1);
    if (!growing_) {
      burstRemovals_ = length;
      return Next(elements, blockSizes);
    }
    // Evenly spaced keys in the gap, inserted largest first at the same index.
    const auto [below, above] = Gap(elements, static_cast<size_t>(burstIndex_));
    const Key step = (above - below) / static_cast<Key>(length + 1);
    if (step == 0) return AppendAfter(elements);
    for (int32_t i = 1; i <= length; ++i) burstKeys_.push_back(below + step * static_cast<Key>(i));
    return Next(elements, blockSizes);
  }

  // Removes the first element of one block until the block is released. A compaction on
  // the way moves the block's start, so the start is looked up afresh for every call.
  Operation StartDrain(const std::vector<Key>& elements, const std::vector<uint32_t>& blockSizes) {
    burstIndex_ = Uniform(0, static_cast<int32_t>(elements.size()) - 1);
    drainBlocks_ = blockSizes.size();
    drainCallsLeft_ = longestBurst_;
    return Next(elements, blockSizes);
  }

  Operation ContinueDrain(const std::vector<uint32_t>& blockSizes) {
    --drainCallsLeft_;
    int32_t start = 0;
    for (uint32_t used : blockSizes) {
      if (burstIndex_ < start + static_cast<int32_t>(used)) break;
      start += static_cast<int32_t>(used);
    }
    burstIndex_ = start;
    return {Call::kRemoveAt, start};
  }

  std::mt19937_64 random_;
  const int32_t longestBurst_;
  const int32_t peakCount_;
  bool growing_ = true;
  int32_t peaks_ = 0;
  int32_t shrinkFloor_ = 0;
  int32_t burstIndex_ = 0;
  std::vector<Key> burstKeys_;  // an insertion burst's keys still to go, largest last
  int32_t burstRemovals_ = 0;
  size_t drainBlocks_ = 0;  // the number of blocks when the drain began
  int32_t drainCallsLeft_ = 0;
};

// Runs every array in Arrays... and the model through one seeded walk. Every Arrays type
// offers the block array's interface and fields and a constructor taking the block capacity.
template <typename... Arrays>
class Driver {
 public:
  Driver(uint64_t seed, int32_t blockCapacity, int32_t peakCount)
      : capacity_(blockCapacity),
        source_(seed, blockCapacity, peakCount),
        model_(blockCapacity),
        arrays_(std::make_unique<Observed<Arrays>>(blockCapacity)...) {
    std::apply([](auto&... array) { ((array->m_modified = kModifiedMark), ...); }, arrays_);
  }

  // Makes the next call on every array; fails with a description of the first disagreement.
  ::testing::AssertionResult Step() {
    const Operation operation = source_.Next(model_.elements(), model_.shape().blockSizes);
    const Outcome expected = model_.Apply(operation);
    ::testing::AssertionResult agreed = ::testing::AssertionSuccess();
    std::apply(
        [&](auto&... array) {
          ((agreed = agreed ? Check(*array, operation, expected) : agreed), ...);
        },
        arrays_);
    ++step_;
    return agreed;
  }

  const Statistics& statistics() const { return model_.statistics(); }

 private:
  static constexpr int32_t kModifiedMark = 7;  // the container must leave m_modified alone
  static constexpr int64_t kContentsEvery = 256;

  template <typename Array>
  ::testing::AssertionResult Check(Observed<Array>& array, const Operation& operation,
                                   const Outcome& expected) {
    const Outcome outcome = Apply(array, operation);
    auto failure = [&]() {
      return ::testing::AssertionFailure() << "call " << step_ << ", " << operation << ":\n  ";
    };
    if (!(outcome == expected)) {
      return failure() << "showed   " << outcome << "\n  expected " << expected;
    }
    if (const char* broken = array.Verify()) return failure() << broken;
    if (expected.calls.compactions > 0) {
      if (const char* broken = array.VerifyCompacted()) return failure() << broken;
    }
    if (!HasShape(array, model_.shape())) {
      return failure() << "left     " << ShapeOf(array) << "\n  expected " << model_.shape();
    }
    if (array.m_blockCapacity != capacity_ || array.m_compactPercent != 10 ||
        array.m_modified != kModifiedMark) {
      return failure() << "changed a field that must keep its value";
    }
    const bool wrote =
        operation.call == Call::kAppend ||
        ((operation.call == Call::kInsertAt || operation.call == Call::kSetAt) &&
         static_cast<uint32_t>(operation.index) < static_cast<uint32_t>(array.m_count));
    if (wrote) {
      const int32_t index = operation.call == Call::kAppend ? array.m_count - 1 : operation.index;
      if (PeekAt(array, index) != operation.key) return failure() << "stored another record";
    }
    if (step_ % kContentsEvery == 0 || expected.calls.compactions > 0) {
      if (Contents(array) != model_.elements()) return failure() << "contents differ";
    }
    return ::testing::AssertionSuccess();
  }

  const int32_t capacity_;
  int64_t step_ = 0;
  OperationSource source_;
  Model model_;
  std::tuple<std::unique_ptr<Observed<Arrays>>...> arrays_;
};

}  // namespace differential
