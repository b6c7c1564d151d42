/*
 * Waits for an exclusive flock, starting over when a signal interrupts.
 */
#include "phrases/posix/save_lock.h"

#include <sys/file.h>

#include <cerrno>

void TakeSaveLock(int descriptor) {
  while (flock(descriptor, LOCK_EX) != 0 && errno == EINTR) {
  }
}
