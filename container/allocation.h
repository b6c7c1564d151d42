#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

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

// Heap bytes in the C runtime's sense, for texts that are released with free().
inline void* AllocateBytes(std::size_t size) noexcept {
  if (internal::ShouldFail()) return nullptr;
  return std::malloc(size);
}

}  // namespace allocation
