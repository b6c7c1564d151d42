#pragma once

#include <cstddef>

// The pages come from VirtualAlloc, called from system_pages.cpp: the container's header is
// included all over the program, and windows.h, whose macros rename many common words, must
// stay out of everything that includes it.

// Pages of memory straight from the system: null when there are none.
void* MapSystemPages(std::size_t size) noexcept;

// The pages made `newSize` bytes large; Windows cannot move a mapping, so the contents are
// copied into new pages. Null when memory is exhausted, the old pages then still there.
void* GrowSystemPages(void* pages, std::size_t size, std::size_t newSize) noexcept;

void UnmapSystemPages(void* pages, std::size_t size) noexcept;
