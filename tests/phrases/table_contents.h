#pragma once

#include <string>
#include <utility>
#include <vector>

#include "phrases/phrase_table.h"

using Contents = std::vector<std::pair<std::string, std::string>>;

// The comps and phrases of a table in index order, checked against their lengths.
Contents ContentsOf(CPhraseTable& table);

// The comp of a generated entry: four letters counting in base 26, so that comp order is the
// order of the numbers.
std::string GeneratedComp(int number);
std::string GeneratedPhrase(int number);
// Adds the generated entries 0 to count - 1, in order.
void AddGenerated(CPhraseTable& table, int count);
