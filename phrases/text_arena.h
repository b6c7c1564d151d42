#pragma once

#include <cstddef>

// Texts copied one after another into large chunks that are all released at once: for many
// short texts that live no longer than the arena, without a heap block and its overhead each.
// The chunks are pages of their own, outside the heap.
class CTextArena {
 public:
  CTextArena() = default;
  ~CTextArena() { Release(); }

  CTextArena(const CTextArena&) = delete;
  CTextArena& operator=(const CTextArena&) = delete;

  // A copy of `length` bytes of `text` and a NUL, valid until Release; null when memory runs
  // out. `length` is at most kLongestText.
  char* Copy(const char* text, size_t length);
  // Releases every chunk, and with them every copy made.
  void Release();

  static constexpr size_t kLongestText = 4096;

 private:
  struct Chunk {
    Chunk* previous;
  };
  static constexpr size_t kChunkBytes = size_t{1} << 20;

  Chunk* m_last = nullptr;
  char* m_free = nullptr;
  size_t m_room = 0;
};
