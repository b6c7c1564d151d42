#pragma once

#include <sys/stat.h>

#include "phrases/file_identity.h"

// The identity that a stat or fstat of the file gave.
FileIdentity IdentityFromStatus(const struct stat& status);
