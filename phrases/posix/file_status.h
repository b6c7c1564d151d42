#pragma once

#include <sys/stat.h>

#include "phrases/file_identity.h"
#include "phrases/file_problem.h"

// The identity that a stat or fstat of the file gave.
FileIdentity IdentityFromStatus(const struct stat& status);

// Why the file `name` in the directory open as `directory` (or AT_FDCWD) could not be opened
// for writing, with `error` the open's errno: the file is read-only when nobody may write it
// (it has no write bit, or it is immutable, which answers EPERM); permission denied when its
// bits let some user write it but not this one, as another user's file does.
FileFailure WriteRefusal(int directory, const char* name, int error);
