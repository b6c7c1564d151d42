#pragma once

#include <cstdint>

#include "container/block_directory.h"

// The reference way for a block array to find the block of an element outside its cursor
// block: walk the list from the nearest of the first block, the cursor block and the last
// block, keeping the running start. It keeps nothing of its own, so the array's notices of
// change mean nothing to it and it never allocates. CBlockArray<Record, WalkingLocator<...>>
// is the block array without its directory, for tests that hold the two side by side.
template <typename BlockType>
class WalkingLocator {
 public:
  template <typename Array>
  explicit WalkingLocator(const Array& array)
      : m_cursorStart(array.m_cursorStart),
        m_count(array.m_count),
        m_cursorBlock(array.m_cursorBlock),
        m_firstBlock(array.m_firstBlock),
        m_lastBlock(array.m_lastBlock) {}

  // Ties go to the cursor. All arithmetic is unsigned.
  BlockPlace<BlockType> Find(uint32_t index) const {
    const auto cursorStart = static_cast<uint32_t>(m_cursorStart);
    const auto count = static_cast<uint32_t>(m_count);
    const bool forward =
        index < cursorStart ? 2 * index < cursorStart : cursorStart + count >= 2 * index;
    BlockType* block;
    uint32_t start;
    if (index < cursorStart && forward) {
      block = m_firstBlock;
      start = 0;
    } else if (index < cursorStart || forward) {
      block = m_cursorBlock;
      start = cursorStart;
    } else {
      block = m_lastBlock;
      start = count - m_lastBlock->used;
    }
    if (forward) {
      while (start + block->used <= index) {
        start += block->used;
        block = block->next;
      }
    } else {
      while (start > index) {
        block = block->prev;
        start -= block->used;
      }
    }
    return {block, block->items, start, block->used};
  }

  // Every lookup walks as Find does.
  template <typename Lookups>
  decltype(auto) WithLookups(Lookups lookups) const {
    return lookups(*this);
  }

  bool ReserveOneMore() { return true; }
  void Appended(BlockType*) {}
  void Grew(uint32_t) {}
  void GrewLast() {}
  void Shrank(uint32_t) {}
  void Split(uint32_t, BlockType*, uint32_t) {}
  void Released(uint32_t) {}
  void Relisted(BlockType*) {}
  bool Rebuild(BlockType*) { return true; }
  void Release() {}
  void Swap(WalkingLocator&) {}
  const char* Verify(const BlockType*) const { return nullptr; }

 private:
  const int32_t& m_cursorStart;
  const int32_t& m_count;
  BlockType* const& m_cursorBlock;
  BlockType* const& m_firstBlock;
  BlockType* const& m_lastBlock;
};
