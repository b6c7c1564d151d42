#pragma once

#include <cstdint>
#include <vector>

#include "phrases/phrase_entry.h"

// The entries every benchmark works on: unique random comps of 1 to 20 characters from "a" to
// "z", "." and "-", each with a short phrase of its own. Made once per size from a fixed seed,
// so every program of a run and every run measure the same entries.
struct PhraseData {
  std::vector<PhraseEntry> sorted;    // in comp order, as a saved file holds them
  std::vector<PhraseEntry> shuffled;  // the same entries in random order
  std::vector<PhraseEntry> absent;    // further entries whose comps are not among them
  std::vector<int32_t> positions;     // random indexes below the size
};

// The data of `count` entries. The phrases are never freed: the containers measured copy the
// records, never their phrases, and the data lives as long as the program.
const PhraseData& PhraseDataOfSize(int32_t count);

// The benchmarks' sizes, smallest first.
inline constexpr int32_t kBenchSizes[] = {1'000, 10'000, 100'000, 1'000'000};
