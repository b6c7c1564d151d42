#pragma once

#include <cstddef>

// Counts the calls of free() made while an instance lives. The test executable is linked
// with --wrap=free, so every free() in the phrase library and the tests passes through here.
// Pair it with allocation::Disarm(), which counts the allocations, to show who owns a text.
class FreeCounter {
 public:
  FreeCounter();
  ~FreeCounter();

  FreeCounter(const FreeCounter&) = delete;
  FreeCounter& operator=(const FreeCounter&) = delete;

  size_t count() const { return m_count; }
  // Whether `pointer` was among the pointers freed (the first kRemembered are kept).
  bool Freed(const void* pointer) const;

  void Record(const void* pointer);

 private:
  static constexpr size_t kRemembered = 64;
  size_t m_count = 0;
  const void* m_freed[kRemembered] = {};
};
