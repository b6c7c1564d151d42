#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "container/block_array.h"

// Test access to a block array: any block capacity, a count of the calls the array makes
// through its virtual table, and views of its blocks that do not move the cursor.

// What an array did through its virtual table since the counts were last cleared.
struct VirtualCalls {
  int policyCalls = 0;  // NeedsCompaction consulted
  int compactions = 0;  // ... and answered true, so Compact ran
  int freeBlocksCalls = 0;
  bool operator==(const VirtualCalls&) const = default;
};

// A block array of any block capacity that counts its virtual calls. The policy keeps its
// own answer unless a test switches compaction off to shape blocks freely.
template <typename Array>
class Observed : public Array {
 public:
  explicit Observed(int32_t blockCapacity = kBlockCapacity) : Array(blockCapacity) {}
  using Array::RelistBlocks;

  bool NeedsCompaction() override {
    ++calls.policyCalls;
    const bool due = compactionAllowed && Array::NeedsCompaction();
    if (due) ++calls.compactions;
    return due;
  }
  void FreeBlocks() override {
    ++calls.freeBlocksCalls;
    Array::FreeBlocks();
  }

  VirtualCalls calls;
  bool compactionAllowed = true;
};

// The number of occupied slots of every block, in list order.
template <typename Array>
std::vector<uint32_t> BlockSizes(const Array& array) {
  std::vector<uint32_t> sizes;
  for (auto* block = array.m_firstBlock; block != nullptr; block = block->next) {
    sizes.push_back(block->used);
  }
  return sizes;
}

// The position of `target` in the block list, or -1 when it is not in the list.
template <typename Array, typename BlockPointer>
int32_t BlockPosition(const Array& array, BlockPointer target) {
  int32_t position = 0;
  for (auto* block = array.m_firstBlock; block != nullptr; block = block->next, ++position) {
    if (block == target) return position;
  }
  return -1;
}

// Every element, block by block.
template <typename Array>
auto Blocks(const Array& array) {
  using Record = std::remove_cvref_t<decltype(*array.m_firstBlock->items)>;
  std::vector<std::vector<Record>> blocks;
  for (auto* block = array.m_firstBlock; block != nullptr; block = block->next) {
    blocks.emplace_back(block->items, block->items + block->used);
  }
  return blocks;
}

// Every element in index order.
template <typename Array>
auto Contents(const Array& array) {
  using Record = std::remove_cvref_t<decltype(*array.m_firstBlock->items)>;
  std::vector<Record> elements;
  elements.reserve(static_cast<size_t>(array.m_count));
  for (auto* block = array.m_firstBlock; block != nullptr; block = block->next) {
    elements.insert(elements.end(), block->items, block->items + block->used);
  }
  return elements;
}

// The element at `index` (which must exist), found by walking from the first block.
template <typename Array>
auto PeekAt(const Array& array, int32_t index) {
  auto* block = array.m_firstBlock;
  uint32_t start = 0;
  while (start + block->used <= static_cast<uint32_t>(index)) {
    start += block->used;
    block = block->next;
  }
  return block->items[static_cast<uint32_t>(index) - start];
}

// Lays out an empty array as the given blocks, each given by its elements in order, with
// the cursor on the first block. Layouts that growth alone never produces become one call.
template <typename Array, typename Record>
void BuildBlocks(Array& array, const std::vector<std::vector<Record>>& blocks) {
  for (const std::vector<Record>& elements : blocks) {
    auto* block = array.NewBlock();
    std::memcpy(block->items, elements.data(), sizeof(Record) * elements.size());
    block->used = static_cast<uint32_t>(elements.size());
    block->prev = array.m_lastBlock;
    if (array.m_lastBlock != nullptr) {
      array.m_lastBlock->next = block;
    } else {
      array.m_firstBlock = block;
    }
    array.m_lastBlock = block;
    array.m_count += static_cast<int32_t>(block->used);
    array.m_freeSlots += static_cast<uint32_t>(array.m_blockCapacity) - block->used;
  }
  array.m_cursorBlock = array.m_firstBlock;
  array.m_cursorStart = array.m_firstBlock != nullptr ? 0 : -1;
  array.RelistBlocks();  // the blocks were linked without the array's notice
}

// Blocks of the given sizes holding 0, 1, 2 ... in index order.
template <typename Array>
void BuildNumberedBlocks(Array& array, const std::vector<uint32_t>& sizes) {
  std::vector<std::vector<uint32_t>> blocks;
  uint32_t next = 0;
  for (uint32_t size : sizes) {
    std::vector<uint32_t>& elements = blocks.emplace_back();
    for (uint32_t slot = 0; slot < size; ++slot) elements.push_back(next++);
  }
  BuildBlocks(array, blocks);
}

// 0, 1, 2 ... count - 1.
inline std::vector<uint32_t> Numbers(uint32_t count) {
  std::vector<uint32_t> numbers(count);
  for (uint32_t i = 0; i < count; ++i) numbers[i] = i;
  return numbers;
}
