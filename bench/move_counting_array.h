#pragma once

#include <cstdint>

#include "container/block_array.h"
#include "phrases/phrase_entry.h"

// The block array with a count of the records that insertions, removals and compactions move,
// for the figures the memmove floor is set from. Only untimed passes use it.
class CMoveCountingArray : public CBlockArray<PhraseEntry> {
 public:
  uint64_t m_moves = 0;

  int32_t InsertAt(int32_t index, const PhraseEntry& element) {
    if (index >= 0 && index < m_count) {
      const BlockType* block = Locate(index);
      const uint32_t offset = static_cast<uint32_t>(index - m_cursorStart);
      // A full block moves its tail into a new block; any other shifts its tail by one.
      m_moves += block->used == Capacity() ? Capacity() - offset : block->used - offset;
    }
    return CBlockArray::InsertAt(index, element);
  }

  void RemoveAt(int32_t index) {
    if (index >= 0 && index < m_count) {
      const BlockType* block = Locate(index);
      if (block->used > 1)
        m_moves += block->used - static_cast<uint32_t>(index - m_cursorStart) - 1;
    }
    CBlockArray::RemoveAt(index);
  }

  bool NeedsCompaction() override {
    if (!CBlockArray::NeedsCompaction()) return false;
    // Compaction moves every record behind the first block with room exactly once.
    uint64_t kept = 0;
    const BlockType* block = m_firstBlock;
    while (block != m_lastBlock && block->used == Capacity()) {
      kept += block->used;
      block = block->next;
    }
    kept += block->used;
    m_moves += static_cast<uint64_t>(m_count) - kept;
    return true;
  }

 private:
  uint32_t Capacity() const { return static_cast<uint32_t>(m_blockCapacity); }
};
