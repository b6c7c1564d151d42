#pragma once

#include <cstdint>
#include <vector>

#include "phrases/phrase_entry.h"

// What the phrases of a data set look like.
enum class PhraseKind {
  // A user's file: phrases of 5 to 60 bytes, most of them Chinese in UTF-8, the rest Latin
  // words and numbers.
  kChinese,
  // Short phrases of 1 to 12 ASCII letters.
  kAscii,
};

// The entries every benchmark works on: unique random comps of 1 to 20 characters from "a" to
// "z", "." and "-", each with a phrase of its own. Made once per size and kind from a fixed
// seed, so every program of a run and every run measure the same entries; both kinds have the
// same comps in the same order.
struct PhraseData {
  std::vector<PhraseEntry> sorted;    // in comp order, as a saved file holds them
  std::vector<PhraseEntry> shuffled;  // the same entries in random order
  std::vector<PhraseEntry> absent;    // further entries whose comps are not among them
  std::vector<int32_t> positions;     // random indexes below the size
};

// The data of `count` entries. The phrases are never freed: the containers measured copy the
// records, never their phrases, and the data lives as long as the program.
const PhraseData& PhraseDataOfSize(int32_t count, PhraseKind kind = PhraseKind::kChinese);

// The benchmarks' sizes, smallest first.
inline constexpr int32_t kBenchSizes[] = {1'000, 10'000, 100'000, 1'000'000};
