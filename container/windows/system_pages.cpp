/*
 * Gets committed pages from VirtualAlloc and gives them back; growing maps the new pages before
 * touching the old, so a failure leaves the old contents in place.
 */
#include "system_pages.h"

#include <windows.h>

#include <cstring>

void* MapSystemPages(std::size_t size) noexcept {
  return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void* GrowSystemPages(void* pages, std::size_t size, std::size_t newSize) noexcept {
  void* grown = MapSystemPages(newSize);
  if (grown == nullptr) return nullptr;
  std::memcpy(grown, pages, size < newSize ? size : newSize);
  VirtualFree(pages, 0, MEM_RELEASE);
  return grown;
}

void UnmapSystemPages(void* pages, std::size_t) noexcept {
  // MEM_RELEASE requires a size of zero and frees the whole reservation, so the caller's size goes
  // unused.
  VirtualFree(pages, 0, MEM_RELEASE);
}
