#pragma once

#include <cstdint>
#include <cstring>
#include <utility>

#include "container/allocation.h"

// Where an element lives: its block, that block's items and first index, and how many
// elements the block holds.
template <typename BlockType>
struct BlockPlace {
  BlockType* block;
  decltype(BlockType::items) items;
  uint32_t start;
  uint32_t used;
};

// The blocks of a block array in list order, each with its items and the index of its first
// element, so that a position reaches its block directly instead of walking the list, and
// reaches its element without reading the block. The array tells it of every change to its
// blocks and counts; between operations it is exact. Keeping it exact costs an insertion or
// removal one pass over the starts of the blocks behind (four bytes each), less on average
// than the records the same call shifts.
//
// The block array takes its block locator as a template parameter; this is the one it uses.
// A locator is made from its array and provides Find, WithLookups, ReserveOneMore, the change
// notices below, Rebuild, Release and Verify.
template <typename BlockType>
class BlockDirectory {
 public:
  using Place = BlockPlace<BlockType>;
  using Items = decltype(Place::items);

 private:
  struct Entry {
    BlockType* block;
    Items items;  // kept here so that reaching an element reads no block
  };

 public:
  // Takes the block capacity, which never changes, from `array`.
  template <typename Array>
  explicit BlockDirectory(const Array& array)
      : m_capacity(static_cast<uint32_t>(array.m_blockCapacity)) {
    // Division by the capacity as a multiplication and a shift: with m = 2^(32+l) / d + 1 and
    // 2^l >= d, (n * m) >> (32 + l) is n / d for every n below 2^32, and n * m fits in 64 bits
    // for every index, as indexes stay below 2^31.
    uint32_t log = 0;
    while ((uint64_t{1} << log) < m_capacity) ++log;
    m_shift = 32 + log;
    if (m_capacity != 0) m_reciprocal = (uint64_t{1} << m_shift) / m_capacity + 1;
  }
  ~BlockDirectory() { Release(); }

  BlockDirectory(const BlockDirectory&) = delete;
  BlockDirectory& operator=(const BlockDirectory&) = delete;

  // Where element `index` lives. Requires index < the array's count.
  Place Find(uint32_t index) const {
    const uint32_t position = PositionOf(index);
    const uint32_t start = m_starts[position];
    return {m_entries[position].block, m_entries[position].items, start,
            m_starts[position + 1] - start};
  }

  // Calls `lookups` with a finder for a run of lookups between which the blocks do not
  // change, such as the probes of one search, and returns what it returns. The finder's
  // Find(index) gives the place that Find gives. Whether every block but the last is full is
  // decided once for the run, and `lookups` is made for each answer: when they are, a place is
  // read from the block's entry alone, its start and size following from its position, so
  // that a lookup touches one line of the directory, not three.
  template <typename Lookups>
  decltype(auto) WithLookups(Lookups lookups) const {
    if (m_size != 0 && AllButLastFull()) return lookups(FullBlocksFinder(*this));
    return lookups(*this);
  }

 private:
  // The finder for a directory whose blocks before the last are all full, with what it reads
  // copied, so that a search keeps it in registers.
  class FullBlocksFinder {
   public:
    explicit FullBlocksFinder(const BlockDirectory& directory)
        : m_entries(directory.m_entries),
          m_reciprocal(directory.m_reciprocal),
          m_shift(directory.m_shift),
          m_capacity(directory.m_capacity),
          m_count(directory.m_starts[directory.m_size]) {}

    Place Find(uint32_t index) const {
      const auto position = static_cast<uint32_t>((index * m_reciprocal) >> m_shift);
      const uint32_t start = position * m_capacity;
      const Entry& entry = m_entries[position];
      // Only the last block may hold less than the capacity, and it ends at the count.
      const uint32_t rest = m_count - start;
      return {entry.block, entry.items, start, rest < m_capacity ? rest : m_capacity};
    }

   private:
    const Entry* m_entries;
    uint64_t m_reciprocal;
    uint32_t m_shift;
    uint32_t m_capacity;
    uint32_t m_count;
  };

 public:
  // Makes room for one more block, so that a notice of a new block cannot fail. False when
  // memory runs out, and then nothing has changed.
  bool ReserveOneMore() { return m_size < m_room || Reserve(m_size + 1); }

  // `block`, still empty, was linked in as the new last block.
  void Appended(BlockType* block) {
    m_entries[m_size] = {block, block->items};
    ++m_size;
    m_starts[m_size] = m_starts[m_size - 1];
  }

  // The block whose first index is `blockStart` gained or lost one element.
  void Grew(uint32_t blockStart) { ShiftStartsFrom(PositionOf(blockStart) + 1, 1); }
  void Shrank(uint32_t blockStart) { ShiftStartsFrom(PositionOf(blockStart) + 1, -1); }
  // The last block gained one element: only the count moves, with no search for the block.
  void GrewLast() { ++m_starts[m_size]; }

  // The block whose first index is `blockStart` was split: `tail`, with first index
  // `tailStart`, now follows it, and the array has one element more.
  void Split(uint32_t blockStart, BlockType* tail, uint32_t tailStart) {
    const uint32_t position = PositionOf(blockStart) + 1;
    std::memmove(m_entries + position + 1, m_entries + position,
                 sizeof(Entry) * (m_size - position));
    std::memmove(m_starts + position + 1, m_starts + position,
                 sizeof(uint32_t) * (m_size + 1 - position));
    m_entries[position] = {tail, tail->items};
    m_starts[position] = tailStart;
    ++m_size;
    ShiftStartsFrom(position + 1, 1);
  }

  // The block whose first index is `blockStart` was released with its one element.
  void Released(uint32_t blockStart) {
    const uint32_t position = PositionOf(blockStart);
    --m_size;
    std::memmove(m_entries + position, m_entries + position + 1,
                 sizeof(Entry) * (m_size - position));
    std::memmove(m_starts + position, m_starts + position + 1,
                 sizeof(uint32_t) * (m_size + 1 - position));
    ShiftStartsFrom(position, -1);
  }

  // The blocks were repacked; `first` heads the list now. Only blocks go, so the room holds.
  void Relisted(BlockType* first) {
    uint32_t start = 0;
    m_size = 0;
    for (BlockType* block = first; block != nullptr; block = block->next) {
      m_entries[m_size] = {block, block->items};
      m_starts[m_size] = start;
      ++m_size;
      start += block->used;
    }
    m_starts[m_size] = start;
  }

  // Lists the blocks of `first`'s list afresh, for a list that was linked without notices.
  // False when memory runs out, and then nothing has changed.
  bool Rebuild(BlockType* first) {
    uint32_t blocks = 0;
    for (const BlockType* block = first; block != nullptr; block = block->next) ++blocks;
    if (blocks > m_room && !Reserve(blocks)) return false;
    if (m_room != 0) Relisted(first);
    return true;
  }

  // Exchanges the listed blocks and the storage with those of a directory of the same
  // capacity, for arrays that exchange their blocks.
  void Swap(BlockDirectory& other) {
    std::swap(m_entries, other.m_entries);
    std::swap(m_starts, other.m_starts);
    std::swap(m_size, other.m_size);
    std::swap(m_room, other.m_room);
  }

  // Forgets every block and gives the storage back.
  void Release() {
    allocation::ReleaseStorage(m_entries);
    m_entries = nullptr;
    m_starts = nullptr;
    m_size = 0;
    m_room = 0;
  }

  // Null when the directory lists exactly the blocks of `first`'s list with their items and
  // starts, otherwise what is wrong.
  const char* Verify(const BlockType* first) const {
    uint32_t position = 0;
    uint32_t start = 0;
    for (const BlockType* block = first; block != nullptr; block = block->next) {
      if (position == m_size) return "directory lists fewer blocks than the list";
      if (m_entries[position].block != block) return "directory lists another block";
      if (m_entries[position].items != block->items) return "directory holds other items";
      if (m_starts[position] != start) return "directory holds a wrong block start";
      start += block->used;
      ++position;
    }
    if (position != m_size) return "directory lists more blocks than the list";
    if (m_size != 0 && m_starts[m_size] != start) return "directory holds a wrong count";
    return nullptr;
  }

 private:
  static constexpr uint32_t kFirstRoom = 16;

  // Grows the storage to hold at least `blocks` blocks, doubling it at each step so that
  // growing one block at a time stays cheap.
  bool Reserve(uint32_t blocks) {
    uint32_t room = m_room == 0 ? kFirstRoom : m_room;
    while (room < blocks) room *= 2;
    // One start more than blocks: the count, so that every block's size is a difference.
    void* storage =
        allocation::AllocateStorage(sizeof(Entry) * room + sizeof(uint32_t) * (room + 1));
    if (storage == nullptr) return false;
    auto* entries = static_cast<Entry*>(storage);
    auto* starts = reinterpret_cast<uint32_t*>(entries + room);
    if (m_size != 0) {
      std::memcpy(entries, m_entries, sizeof(Entry) * m_size);
      std::memcpy(starts, m_starts, sizeof(uint32_t) * (m_size + 1));
    } else {
      starts[0] = 0;
    }
    allocation::ReleaseStorage(m_entries);
    m_entries = entries;
    m_starts = starts;
    m_room = room;
    return true;
  }

  // Every block before the last is full exactly when the last one starts at `last` blocks'
  // worth of elements. Requires a block.
  bool AllButLastFull() const {
    const uint32_t last = m_size - 1;
    return m_starts[last] == static_cast<uint64_t>(last) * m_capacity;
  }
  uint32_t QuotientByCapacity(uint32_t index) const {
    return static_cast<uint32_t>((index * m_reciprocal) >> m_shift);
  }

  // The position of the block holding element `index`.
  uint32_t PositionOf(uint32_t index) const {
    // When every block before the last is full, the position is a division (the last block
    // holds at most a capacity, so the quotient never passes it).
    if (AllButLastFull()) return QuotientByCapacity(index);
    // Otherwise the last start not past `index`, by a binary search without branches.
    const uint32_t* base = m_starts;
    for (uint32_t length = m_size; length > 1;) {
      const uint32_t half = length / 2;
      base = base[half] <= index ? base + half : base;
      length -= half;
    }
    return static_cast<uint32_t>(base - m_starts);
  }

  // Adds `delta` to the starts of the blocks from `position` on, and to the count.
  void ShiftStartsFrom(uint32_t position, int32_t delta) {
    for (uint32_t i = position; i <= m_size; ++i) m_starts[i] += static_cast<uint32_t>(delta);
  }

  uint32_t m_capacity;   // the array's block capacity
  uint32_t m_shift = 0;  // with m_reciprocal, divides by m_capacity
  uint64_t m_reciprocal = 0;
  Entry* m_entries = nullptr;    // in list order; the starts follow them in one allocation
  uint32_t* m_starts = nullptr;  // first index of each block, ascending from 0, then the count
  uint32_t m_size = 0;           // blocks listed
  uint32_t m_room = 0;           // blocks the storage holds
};
