#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

// From the directory of the system the build is for, container/posix/ or container/windows/.
#include "system_pages.h"

// Every heap allocation the core makes (blocks, item arrays, phrase texts) goes through
// these two functions, so that a test can make exactly the Nth of them fail and check that
// the caller backs out cleanly. Nothing is armed unless a test arms it.
namespace allocation {

namespace internal {
inline uint64_t g_attempts = 0;        // allocations asked for since the last Arm
inline uint64_t g_failAt = 0;          // 0: off; otherwise the attempt number that fails
inline bool g_failAfterwards = false;  // every attempt from g_failAt on fails too

inline bool ShouldFail() noexcept {
  ++g_attempts;
  if (g_failAt == 0 || g_attempts < g_failAt) return false;
  return g_attempts == g_failAt || g_failAfterwards;
}
}  // namespace internal

// Makes the nth allocation from now on fail (n >= 1); with `andAfterwards`, every later
// one as well.
inline void FailNth(uint64_t n, bool andAfterwards = false) noexcept {
  internal::g_attempts = 0;
  internal::g_failAt = n;
  internal::g_failAfterwards = andAfterwards;
}

// Turns failures off again and returns how many allocations were asked for since FailNth.
inline uint64_t Disarm() noexcept {
  const uint64_t attempts = internal::g_attempts;
  internal::g_attempts = 0;
  internal::g_failAt = 0;
  internal::g_failAfterwards = false;
  return attempts;
}

// Storage for blocks and item arrays; null when memory is exhausted (or a test says so).
inline void* AllocateStorage(std::size_t size) noexcept {
  if (internal::ShouldFail()) return nullptr;
  return ::operator new(size, std::nothrow);
}

inline void ReleaseStorage(void* storage) noexcept {
  ::operator delete(storage);
}

// Pages mapped from the system, for a large buffer that lives only for a while: given back
// with ReleasePages, it leaves no hole in the heap among the records that outlive it, which
// glibc's free would otherwise merge with them and then sweep its lists of small chunks for.
// Null when memory is exhausted (or a test says so).
inline void* AllocatePages(std::size_t size) noexcept {
  if (internal::ShouldFail()) return nullptr;
  return MapSystemPages(size);
}

// Makes what AllocatePages(size) gave `newSize` bytes large, keeping its contents, without
// copying them: the system moves the mapping if it must. Null when memory is exhausted (or a
// test says so), and then the old pages are still there.
inline void* GrowPages(void* pages, std::size_t size, std::size_t newSize) noexcept {
  if (internal::ShouldFail()) return nullptr;
  return GrowSystemPages(pages, size, newSize);
}

// Gives back what AllocatePages(size) gave; does nothing for null.
inline void ReleasePages(void* pages, std::size_t size) noexcept {
  if (pages != nullptr) UnmapSystemPages(pages, size);
}

// Heap bytes in the C runtime's sense, for texts that are released with free().
inline void* AllocateBytes(std::size_t size) noexcept {
  if (internal::ShouldFail()) return nullptr;
  return std::malloc(size);
}

}  // namespace allocation
