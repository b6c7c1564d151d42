#pragma once

#include <windows.h>

#include "phrases/file_identity.h"

// The identity that GetFileInformationByHandle gave: the volume's serial number, the file's
// index on it, its size and the time of its last write.
inline FileIdentity IdentityFromInformation(const BY_HANDLE_FILE_INFORMATION& information) {
  FileIdentity identity;
  identity.exists = true;
  identity.device = information.dwVolumeSerialNumber;
  identity.inode =
      static_cast<uint64_t>(information.nFileIndexHigh) << 32 | information.nFileIndexLow;
  identity.size = static_cast<int64_t>(static_cast<uint64_t>(information.nFileSizeHigh) << 32 |
                                       information.nFileSizeLow);
  // In units of 100 ns.
  const uint64_t written = static_cast<uint64_t>(information.ftLastWriteTime.dwHighDateTime) << 32 |
                           information.ftLastWriteTime.dwLowDateTime;
  identity.modifiedNanoseconds = static_cast<int64_t>(written) * 100;
  return identity;
}
