/*
 * Waits for an exclusive flock, retrying when a signal interrupts it.
 */
#include "phrases/save_lock.h"

#include <sys/file.h>

#include <cerrno>

void TakeSaveLock(int directory) {
  while (flock(directory, LOCK_EX) != 0 && errno == EINTR) {
  }
}
