/*
 * Hands out copies from the newest chunk, linking the chunks for Release to walk.
 */
#include "phrases/text_arena.h"

#include <cstring>

#include "container/allocation.h"

char* CTextArena::Copy(const char* text, size_t length) {
  // The NUL counts: 4096 bytes need 4097. A new chunk abandons the old one's remaining room.
  if (length + 1 > m_room) {
    auto* chunk = static_cast<Chunk*>(allocation::AllocatePages(kChunkBytes));
    if (chunk == nullptr) return nullptr;
    chunk->previous = m_last;
    m_last = chunk;
    m_free = reinterpret_cast<char*>(chunk + 1);
    m_room = kChunkBytes - sizeof(Chunk);
  }
  char* copy = m_free;
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  m_free += length + 1;
  m_room -= length + 1;
  return copy;
}

void CTextArena::Release() {
  while (m_last != nullptr) {
    // Read first, since the link lies inside the released pages.
    Chunk* previous = m_last->previous;
    allocation::ReleasePages(m_last, kChunkBytes);
    m_last = previous;
  }
  m_free = nullptr;
  m_room = 0;
}
