#pragma once

#include <malloc.h>

#include <cstddef>

// How many bytes of the heap block at `block`, from malloc, its owner may use: at least what
// was asked for. Inline, as Save asks it for every line.
inline size_t UsableHeapBlockSize(void* block) {
  return _msize(block);
}
