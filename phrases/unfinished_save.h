#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "phrases/file_problem.h"

// A copy of a phrase file's old contents that a Save writing the file in place made and never
// removed: the Save was killed, or the machine stopped, while it wrote the file, which may
// then hold only part of the new contents; or it could not put the old contents back.
struct UnfinishedSaveCopy {
  std::string path;
  int64_t size = 0;
  int64_t modifiedNanoseconds = 0;  // since the epoch: when the copy was written
};

// The copies of the old contents that Saves of the file at `path` left, newest first; empty
// when there is no file. A copy whose Save is still running holds its lock and is none of
// them. Symbolic links are followed as Save follows them.
std::vector<UnfinishedSaveCopy> FindUnfinishedSaveCopies(const char* path);

// `copies` in the order that FindUnfinishedSaveCopies gives them: newest first, and by path
// where two were written at the same moment.
std::vector<UnfinishedSaveCopy> NewestFirst(std::vector<UnfinishedSaveCopy> copies);

// Puts the contents of `copyPath`, one of those copies, back into the file at `path`, in
// place, so that every name of the file sees them; makes them durable, then removes the copy.
// Holds the lock of Save throughout, so that no Save of this program overlaps. kNone on
// success. Otherwise the failure, with the copy kept: kChangedByAnotherProgram when the copy
// is no longer one that the file's Saves left (removed meanwhile, or its Save running again).
FileFailure RestoreUnfinishedSaveCopy(const char* path, const std::string& copyPath);
