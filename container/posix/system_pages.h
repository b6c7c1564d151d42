#pragma once

#include <sys/mman.h>

#include <cstddef>

// Pages of memory straight from the system: null when there are none.
inline void* MapSystemPages(std::size_t size) noexcept {
  void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return pages == MAP_FAILED ? nullptr : pages;
}

// The pages made `newSize` bytes large, moved by the system without a copy where it must; null
// when memory is exhausted, the old pages then still there.
inline void* GrowSystemPages(void* pages, std::size_t size, std::size_t newSize) noexcept {
  void* grown = mremap(pages, size, newSize, MREMAP_MAYMOVE);
  return grown == MAP_FAILED ? nullptr : grown;
}

inline void UnmapSystemPages(void* pages, std::size_t size) noexcept {
  munmap(pages, size);
}
