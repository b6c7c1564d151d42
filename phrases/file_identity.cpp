/*
 * Turns stat results into comparable identities, with one conversion serving both entry points.
 */
#include "phrases/file_identity.h"

FileIdentity FileIdentity::FromStatus(const struct stat& status) {
  FileIdentity identity;
  identity.exists = true;
  identity.device = status.st_dev;
  identity.inode = status.st_ino;
  identity.size = status.st_size;
  // Widened before multiplying, so a 32-bit time_t cannot overflow; 2 s and 5 ns give
  // 2'000'000'005.
  identity.modifiedNanoseconds =
      static_cast<int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
  return identity;
}

FileIdentity FileIdentity::OfPath(const char* path) {
  struct stat status;
  if (stat(path, &status) != 0) return {};
  return FromStatus(status);
}
