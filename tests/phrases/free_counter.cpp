#include "free_counter.h"

namespace {
FreeCounter* g_active = nullptr;
}  // namespace

extern "C" void __real_free(void* pointer);

extern "C" void __wrap_free(void* pointer) {
  if (g_active != nullptr && pointer != nullptr) g_active->Record(pointer);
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
