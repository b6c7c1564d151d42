#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "container/allocation.h"
#include "container/block_directory.h"

// The block capacity of every array made with the default constructor, the phrase table's
// included: the number of records a block has room for.
inline constexpr int32_t kBlockCapacity = 500;

// One node of the block list: room for the container's block capacity of records, of which
// the first `used` are occupied, in index order.
template <typename Record>
struct Block {
  Block* prev;  // none for the first block
  Record* items;
  uint32_t used;
  Block* next;  // none for the last block
};

// An array of fixed-size records kept in a doubly linked list of blocks. Elements are
// addressed by a zero-based index over the whole list; a cursor remembers the block of the
// last positional access so that work in one neighbourhood costs no lookup. Inserting into a
// full block splits it; free space left behind by splits and removals is reclaimed by a
// compaction that runs when it exceeds a tenth of the element count.
//
// Any other access reaches its block through `Locator`, by default a directory of the blocks
// and their first indexes, without walking the list. Locators differ in cost only: every one
// finds the same block, so results, layouts and the cursor are the same with any of them.
// The directory's storage, a few bytes per block, is reserved before a block is made, so a
// failed allocation still leaves the array as it was.
//
// Records are stored, moved and copied as raw memory and never destroyed: whatever a record
// points to belongs to the caller. Every positional access, reads included, moves the cursor,
// so the container must not be used from two threads at once.
template <typename Record, typename Locator = BlockDirectory<Block<Record>>>
class CBlockArray {
  static_assert(std::is_trivially_copyable_v<Record>, "records are moved as raw memory");

 public:
  using BlockType = Block<Record>;

  CBlockArray() = default;
  // Releases every block still in the list, but nothing that a record points to.
  virtual ~CBlockArray() { ReleaseAllBlocks(); }

  CBlockArray(const CBlockArray&) = delete;
  CBlockArray& operator=(const CBlockArray&) = delete;

  // The compaction policy: true when the free slots beyond one block's worth exceed
  // m_compactPercent percent of the element count. Consulted after every insertion before
  // the end and every removal that shifts records.
  virtual bool NeedsCompaction();
  // Releases every block and its items, leaving the fields as they were; Clear resets them.
  virtual void FreeBlocks();

  // The block holding element `index`, which becomes the cursor block. Requires
  // 0 <= index < m_count.
  BlockType* Locate(int32_t index);
  // The element at `index`, in place; same requirement as Locate. The pointer is valid until
  // the next insertion, removal, compaction or Clear.
  Record* GetAt(int32_t index);
  // Overwrites element `index` with a copy of `element`; does nothing past the end.
  void SetAt(int32_t index, const Record& element);

  // A new unlinked empty block, or null when memory runs out.
  BlockType* NewBlock();
  // Adds `element` after the last one; returns its index, or -1 when memory for a new block
  // runs out (then nothing has changed).
  int32_t Append(const Record& element);
  // Inserts `element` so that it gets `index` (0 <= index <= m_count); returns `index`, or -1
  // when the index is out of range or memory for a split runs out (then only the cursor may
  // have moved).
  int32_t InsertAt(int32_t index, const Record& element);
  // Removes element `index`; does nothing when index >= m_count.
  void RemoveAt(int32_t index);
  // Moves elements forward into the free slots so that every block but the last is full,
  // releasing the blocks it drains; leaves the cursor on the first block. Allocates nothing.
  void Compact();
  // Releases every block and returns to the empty state; m_modified keeps its value.
  void Clear();
  // Exchanges the elements of the two arrays, with their blocks, cursors and free slots, in
  // constant time: nothing is copied or allocated. Pointers to elements stay valid and now
  // point into the other array. m_modified stays with each array. Requires the same block
  // capacity; false, changing nothing, when the capacities differ.
  bool Swap(CBlockArray& other);

  // Binary search of the strictly ascending range [lo, hi) for an element equal to `key`.
  // Returns its index, or -1 and then writes, if `insertionPoint` is given, the index at
  // which the key belongs. A found key leaves *insertionPoint untouched. `compare(key,
  // element)` returns <0, 0 or >0 as the key sorts before, equal to or after the element: a
  // function object is inlined into the search, where a function pointer costs a call a probe.
  template <typename Compare>
  int32_t Search(const Record* key, int32_t lo, int32_t hi, Compare compare,
                 int32_t* insertionPoint);

  // Checks every structural invariant; returns null when they all hold, or a description
  // of the first one that does not.
  const char* Verify() const;
  // Verify, and in addition what a compaction that ran through leaves behind: every block
  // but the last is full, so the free slots are those of the last block.
  const char* VerifyCompacted() const;

  int32_t m_cursorStart = -1;  // index of the first element of m_cursorBlock; -1 when empty
  int32_t m_count = 0;
  int32_t m_blockCapacity = kBlockCapacity;  // never changes; at most 65535
  uint32_t m_freeSlots = 0;                  // unoccupied slots over all blocks
  uint8_t m_compactPercent = 10;             // never changes
  BlockType* m_cursorBlock = nullptr;
  BlockType* m_firstBlock = nullptr;
  BlockType* m_lastBlock = nullptr;
  int32_t m_modified = 0;  // kept for the phrase table; the container never reads it

 protected:
  // Small capacities let tests reach splits and compactions with a handful of records.
  explicit CBlockArray(int32_t blockCapacity) : m_blockCapacity(blockCapacity) {}
  // For a derived class that links or unlinks blocks itself: brings the block directory in
  // line with the list again. False, with the directory as it was, when memory runs out.
  bool RelistBlocks() { return m_locator.Rebuild(m_firstBlock); }

 private:
  uint32_t Capacity() const { return static_cast<uint32_t>(m_blockCapacity); }
  using Place = BlockPlace<BlockType>;

  // Whether element `index` lies in `block`, whose first index is `start`. The unsigned
  // difference is past the block's size for an index before it, too.
  static bool InBlock(const BlockType* block, uint32_t start, int32_t index) {
    return static_cast<uint32_t>(index) - start < block->used;
  }
  // Search's probes, each place outside the current one found through `finder`.
  template <typename Finder, typename Compare>
  int32_t SearchThrough(const Finder& finder, const Record* key, int32_t lo, int32_t hi,
                        Compare compare, int32_t* insertionPoint);
  // Makes the block holding element `index` the cursor block, found through the locator.
  Place MoveCursorTo(int32_t index);
  static void ReleaseBlock(BlockType* block);
  void ReleaseAllBlocks();

  // Told of every change to the blocks, so it is exact between calls.
  Locator m_locator{*this};
};

template <typename Record, typename Locator>
bool CBlockArray<Record, Locator>::NeedsCompaction() {
  // The first test keeps the subtraction in the second from wrapping.
  if (m_freeSlots < Capacity()) return false;
  return uint32_t{m_compactPercent} * static_cast<uint32_t>(m_count) <
         (m_freeSlots - Capacity()) * 100u;
}

template <typename Record, typename Locator>
void CBlockArray<Record, Locator>::FreeBlocks() {
  ReleaseAllBlocks();
}

template <typename Record, typename Locator>
void CBlockArray<Record, Locator>::ReleaseBlock(BlockType* block) {
  allocation::ReleaseStorage(block->items);
  allocation::ReleaseStorage(block);
}

template <typename Record, typename Locator>
void CBlockArray<Record, Locator>::ReleaseAllBlocks() {
  for (BlockType* block = m_firstBlock; block != nullptr;) {
    BlockType* next = block->next;
    ReleaseBlock(block);
    block = next;
  }
}

template <typename Record, typename Locator>
typename CBlockArray<Record, Locator>::BlockType* CBlockArray<Record, Locator>::Locate(
    int32_t index) {
  if (InBlock(m_cursorBlock, static_cast<uint32_t>(m_cursorStart), index)) return m_cursorBlock;
  return MoveCursorTo(index).block;
}

template <typename Record, typename Locator>
typename CBlockArray<Record, Locator>::Place CBlockArray<Record, Locator>::MoveCursorTo(
    int32_t index) {
  const Place place = m_locator.Find(static_cast<uint32_t>(index));
  m_cursorBlock = place.block;
  m_cursorStart = static_cast<int32_t>(place.start);
  return place;
}

template <typename Record, typename Locator>
Record* CBlockArray<Record, Locator>::GetAt(int32_t index) {
  const uint32_t cursorStart = static_cast<uint32_t>(m_cursorStart);
  if (InBlock(m_cursorBlock, cursorStart, index)) {
    return &m_cursorBlock->items[static_cast<uint32_t>(index) - cursorStart];
  }
  const Place place = MoveCursorTo(index);
  return &place.items[static_cast<uint32_t>(index) - place.start];
}

template <typename Record, typename Locator>
void CBlockArray<Record, Locator>::SetAt(int32_t index, const Record& element) {
  if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(m_count)) return;
  BlockType* block = Locate(index);
  std::memcpy(&block->items[index - m_cursorStart], &element, sizeof(Record));
}

template <typename Record, typename Locator>
typename CBlockArray<Record, Locator>::BlockType* CBlockArray<Record, Locator>::NewBlock() {
  auto* block = static_cast<BlockType*>(allocation::AllocateStorage(sizeof(BlockType)));
  if (block == nullptr) return nullptr;
  block->next = nullptr;
  block->prev = nullptr;
  block->used = 0;
  block->items = static_cast<Record*>(allocation::AllocateStorage(sizeof(Record) * Capacity()));
  if (block->items == nullptr) {
    allocation::ReleaseStorage(block);
    return nullptr;
  }
  return block;
}

template <typename Record, typename Locator>
int32_t CBlockArray<Record, Locator>::Append(const Record& element) {
  if (m_blockCapacity == 0) return -1;
  if (m_firstBlock == nullptr) {
    // The directory gets its room first, so that a block it could not list is never made.
    if (!m_locator.ReserveOneMore()) return -1;
    BlockType* block = NewBlock();
    if (block == nullptr) return -1;
    m_locator.Appended(block);
    m_locator.GrewLast();
    std::memcpy(&block->items[0], &element, sizeof(Record));
    block->used = 1;
    m_firstBlock = m_lastBlock = m_cursorBlock = block;
    m_count = 1;
    m_cursorStart = 0;
    m_freeSlots = Capacity() - 1;
    return 0;
  }
  // Free slots of earlier blocks are never used: a full last block gets a new one behind it.
  if (m_lastBlock->used == Capacity()) {
    if (!m_locator.ReserveOneMore()) return -1;
    BlockType* block = NewBlock();
    if (block == nullptr) return -1;
    m_locator.Appended(block);
    block->prev = m_lastBlock;
    m_lastBlock->next = block;
    m_lastBlock = block;
    m_freeSlots += Capacity();
  }
  std::memcpy(&m_lastBlock->items[m_lastBlock->used], &element, sizeof(Record));
  m_locator.GrewLast();
  ++m_lastBlock->used;
  ++m_count;
  --m_freeSlots;
  m_cursorBlock = m_lastBlock;
  m_cursorStart = m_count - static_cast<int32_t>(m_lastBlock->used);
  return m_count - 1;
}

template <typename Record, typename Locator>
int32_t CBlockArray<Record, Locator>::InsertAt(int32_t index, const Record& element) {
  if (static_cast<uint32_t>(index) > static_cast<uint32_t>(m_count)) return -1;
  if (index == m_count) return Append(element);

  BlockType* block = Locate(index);
  const uint32_t offset = static_cast<uint32_t>(index - m_cursorStart);
  if (block->used == Capacity()) {
    // Split: the records from `offset` on move to a fresh block right behind, and the new
    // element takes their place at the end of this one.
    if (!m_locator.ReserveOneMore()) return -1;
    BlockType* tail = NewBlock();
    if (tail == nullptr) return -1;
    tail->used = Capacity() - offset;
    std::memcpy(tail->items, block->items + offset, sizeof(Record) * tail->used);
    std::memcpy(&block->items[offset], &element, sizeof(Record));
    block->used = offset + 1;
    tail->prev = block;
    tail->next = block->next;
    if (block->next != nullptr) {
      block->next->prev = tail;
    } else {
      m_lastBlock = tail;
    }
    block->next = tail;
    m_freeSlots += Capacity() - 1;
    const uint32_t start = static_cast<uint32_t>(m_cursorStart);
    m_locator.Split(start, tail, start + offset + 1);
  } else {
    std::memmove(block->items + offset + 1, block->items + offset,
                 sizeof(Record) * (block->used - offset));
    std::memcpy(&block->items[offset], &element, sizeof(Record));
    ++block->used;
    --m_freeSlots;
    m_locator.Grew(static_cast<uint32_t>(m_cursorStart));
  }
  ++m_count;
  if (NeedsCompaction()) Compact();
  return index;
}

template <typename Record, typename Locator>
void CBlockArray<Record, Locator>::RemoveAt(int32_t index) {
  if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(m_count)) return;
  BlockType* block = Locate(index);
  --m_count;
  if (block->used == 1) {
    if (block->prev != nullptr) {
      block->prev->next = block->next;
    } else {
      m_firstBlock = block->next;
    }
    if (block->next != nullptr) {
      block->next->prev = block->prev;
    } else {
      m_lastBlock = block->prev;
    }
    // Locate made the released block the cursor block.
    m_locator.Released(static_cast<uint32_t>(m_cursorStart));
    m_cursorBlock = m_firstBlock;
    m_cursorStart = m_firstBlock != nullptr ? 0 : -1;
    ReleaseBlock(block);
    m_freeSlots = m_freeSlots + 1 - Capacity();
    return;
  }
  const uint32_t offset = static_cast<uint32_t>(index - m_cursorStart);
  std::memmove(block->items + offset, block->items + offset + 1,
               sizeof(Record) * (block->used - offset - 1));
  --block->used;
  ++m_freeSlots;
  m_locator.Shrank(static_cast<uint32_t>(m_cursorStart));
  if (NeedsCompaction()) Compact();
}

template <typename Record, typename Locator>
void CBlockArray<Record, Locator>::Compact() {
  if (m_firstBlock == m_lastBlock) return;
  const uint32_t capacity = Capacity();
  // The last block is never filled: it has no follower to take records from.
  BlockType* fill = m_firstBlock;
  while (fill != m_lastBlock && fill->used == capacity) fill = fill->next;
  while (fill != m_lastBlock) {
    while (fill->used < capacity && fill->next != nullptr) {
      BlockType* source = fill->next;
      const uint32_t room = capacity - fill->used;
      if (source->used <= room) {
        std::memcpy(fill->items + fill->used, source->items, sizeof(Record) * source->used);
        fill->used += source->used;
        fill->next = source->next;
        if (source == m_lastBlock) {
          m_lastBlock = fill;
        } else {
          source->next->prev = fill;
        }
        ReleaseBlock(source);
      } else {
        std::memcpy(fill->items + fill->used, source->items, sizeof(Record) * room);
        std::memmove(source->items, source->items + room, sizeof(Record) * (source->used - room));
        source->used -= room;
        fill->used = capacity;
      }
    }
    while (fill != m_lastBlock && fill->used == capacity) fill = fill->next;
  }
  m_cursorStart = 0;
  m_cursorBlock = m_firstBlock;
  m_freeSlots = capacity - m_lastBlock->used;
  m_locator.Relisted(m_firstBlock);
}

template <typename Record, typename Locator>
void CBlockArray<Record, Locator>::Clear() {
  if (m_firstBlock == nullptr) return;
  FreeBlocks();
  m_locator.Release();
  m_lastBlock = nullptr;
  m_firstBlock = nullptr;
  m_cursorBlock = nullptr;
  m_cursorStart = -1;
  m_count = 0;
  m_freeSlots = 0;
}

template <typename Record, typename Locator>
template <typename Compare>
int32_t CBlockArray<Record, Locator>::Search(const Record* key, int32_t lo, int32_t hi,
                                             Compare compare, int32_t* insertionPoint) {
  if (lo == hi) {
    if (insertionPoint != nullptr) *insertionPoint = lo;
    return -1;
  }
  // The blocks do not change during a search, so what the locator can tell once for all the
  // probes, it tells once.
  return m_locator.WithLookups([&](const auto& finder) {
    return SearchThrough(finder, key, lo, hi, compare, insertionPoint);
  });
}

template <typename Record, typename Locator>
template <typename Finder, typename Compare>
int32_t CBlockArray<Record, Locator>::SearchThrough(const Finder& finder, const Record* key,
                                                    int32_t lo, int32_t hi, Compare compare,
                                                    int32_t* insertionPoint) {
  // The probes read through a place held in locals, and the cursor is written once, at the
  // end: a comparator may be opaque, and then fields would be read again after every call.
  // The first probe always goes through the locator, which finds the cursor block too when it
  // holds the probe: reading the cursor block's header instead would mostly be a cache miss,
  // as that block is wherever the last access left it.
  Place place{m_cursorBlock, nullptr, 0, 0};
  int32_t found = -1;
  for (;;) {
    const int32_t mid = static_cast<int32_t>((static_cast<uint32_t>(lo) + hi) / 2);
    if (static_cast<uint32_t>(mid) - place.start >= place.used) {
      place = finder.Find(static_cast<uint32_t>(mid));
    }
    const int32_t order = compare(key, &place.items[static_cast<uint32_t>(mid) - place.start]);
    if (order == 0) {
      found = mid;
      break;
    }
    if (order > 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
    if (lo == hi) break;
  }
  m_cursorBlock = place.block;
  m_cursorStart = static_cast<int32_t>(place.start);
  if (found < 0 && insertionPoint != nullptr) *insertionPoint = lo;
  return found;
}

template <typename Record, typename Locator>
bool CBlockArray<Record, Locator>::Swap(CBlockArray& other) {
  // The blocks are sized by the capacity, and the locator divides by it.
  if (m_blockCapacity != other.m_blockCapacity) return false;
  std::swap(m_cursorStart, other.m_cursorStart);
  std::swap(m_count, other.m_count);
  std::swap(m_freeSlots, other.m_freeSlots);
  std::swap(m_cursorBlock, other.m_cursorBlock);
  std::swap(m_firstBlock, other.m_firstBlock);
  std::swap(m_lastBlock, other.m_lastBlock);
  m_locator.Swap(other.m_locator);
  return true;
}

template <typename Record, typename Locator>
const char* CBlockArray<Record, Locator>::Verify() const {
  if (m_firstBlock == nullptr) {
    if (m_lastBlock != nullptr || m_cursorBlock != nullptr) return "block pointers without blocks";
    if (m_count != 0 || m_freeSlots != 0) return "counts without blocks";
    if (m_cursorStart != -1) return "cursor start is not -1 without blocks";
    return nullptr;
  }
  if (m_firstBlock->prev != nullptr) return "first block has a previous block";
  if (m_lastBlock == nullptr || m_lastBlock->next != nullptr) return "last block is not the tail";
  uint64_t count = 0;
  uint64_t freeSlots = 0;
  bool cursorSeen = false;
  for (const BlockType* block = m_firstBlock; block != nullptr; block = block->next) {
    if (block->used == 0) return "empty block in the list";
    if (block->used > Capacity()) return "block holds more than its capacity";
    // Every block holds an element, so this also ends the walk around a cycle of links.
    if (count + block->used > static_cast<uint32_t>(m_count)) return "more elements than m_count";
    if (block->next != nullptr && block->next->prev != block) return "links disagree";
    if (block->next == nullptr && block != m_lastBlock) return "list ends before the last block";
    if (block == m_cursorBlock) {
      if (count != static_cast<uint64_t>(m_cursorStart)) return "cursor start is wrong";
      cursorSeen = true;
    }
    count += block->used;
    freeSlots += Capacity() - block->used;
  }
  if (!cursorSeen) return "cursor block is not in the list";
  if (count != static_cast<uint64_t>(m_count)) return "count disagrees with the blocks";
  if (freeSlots != m_freeSlots) return "free slots disagree with the blocks";
  return m_locator.Verify(m_firstBlock);
}

template <typename Record, typename Locator>
const char* CBlockArray<Record, Locator>::VerifyCompacted() const {
  if (const char* broken = Verify()) return broken;
  for (const BlockType* block = m_firstBlock; block != m_lastBlock; block = block->next) {
    if (block->used != Capacity()) return "a block before the last is not full";
  }
  return nullptr;
}
