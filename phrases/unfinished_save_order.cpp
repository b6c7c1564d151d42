/*
 * Sorts the list it received by value and returns it.
 */
#include "phrases/unfinished_save.h"

#include <algorithm>

std::vector<UnfinishedSaveCopy> NewestFirst(std::vector<UnfinishedSaveCopy> copies) {
  std::sort(copies.begin(), copies.end(), [](const auto& one, const auto& other) {
    // Equal times fall to the path, since std::sort keeps no order among equals.
    return one.modifiedNanoseconds != other.modifiedNanoseconds
               ? one.modifiedNanoseconds > other.modifiedNanoseconds
               : one.path < other.path;
  });
  return copies;
}
