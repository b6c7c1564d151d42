#pragma once

#include <windows.h>

#include <cstddef>
#include <cstring>

// Pages of memory straight from the system: null when there are none.
inline void* MapSystemPages(std::size_t size) noexcept {
  return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

// The pages made `newSize` bytes large; Windows cannot move a mapping, so the contents are
// copied into new pages. Null when memory is exhausted, the old pages then still there.
inline void* GrowSystemPages(void* pages, std::size_t size, std::size_t newSize) noexcept {
  void* grown = MapSystemPages(newSize);
  if (grown == nullptr) return nullptr;
  std::memcpy(grown, pages, size < newSize ? size : newSize);
  VirtualFree(pages, 0, MEM_RELEASE);
  return grown;
}

inline void UnmapSystemPages(void* pages, std::size_t) noexcept {
  VirtualFree(pages, 0, MEM_RELEASE);
}
