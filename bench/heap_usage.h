#pragma once

#include <malloc.h>

#include <cstddef>

// Bytes the C heap has handed out and not yet taken back, chunk overhead and mapped chunks
// included: the difference across a build is what the built container holds.
inline size_t HeapBytesInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}
