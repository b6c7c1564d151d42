#include "free_counter.h"

#include <cstdlib>
#include <new>

namespace {
FreeCounter* g_active = nullptr;
}  // namespace

extern "C" void __real_free(void* pointer);

extern "C" void __wrap_free(void* pointer) {
  if (g_active != nullptr && pointer != nullptr) g_active->Record(pointer);
  __real_free(pointer);
}

// Where the C++ runtime is linked into the executable (as on Windows), its operator delete
// calls free() from inside the link too; these replacements keep the memory of C++ objects out
// of the count on every system.
namespace {

void* AllocateObject(size_t size) noexcept {
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateObjectOrThrow(size_t size) {
  if (void* block = AllocateObject(size)) return block;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t size) {
  return AllocateObjectOrThrow(size);
}
void* operator new[](size_t size) {
  return AllocateObjectOrThrow(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return AllocateObject(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return AllocateObject(size);
}
void operator delete(void* pointer) noexcept {
  __real_free(pointer);
}
void operator delete[](void* pointer) noexcept {
  __real_free(pointer);
}
void operator delete(void* pointer, size_t) noexcept {
  __real_free(pointer);
}
void operator delete[](void* pointer, size_t) noexcept {
  __real_free(pointer);
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
  __real_free(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
  __real_free(pointer);
}

FreeCounter::FreeCounter() {
  g_active = this;
}

FreeCounter::~FreeCounter() {
  g_active = nullptr;
}

bool FreeCounter::Freed(const void* pointer) const {
  for (size_t i = 0; i < m_count && i < kRemembered; ++i) {
    if (m_freed[i] == pointer) return true;
  }
  return false;
}

void FreeCounter::Record(const void* pointer) {
  if (m_count < kRemembered) m_freed[m_count] = pointer;
  ++m_count;
}
