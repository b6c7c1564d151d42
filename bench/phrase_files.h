#pragma once

#include <cstdint>
#include <string>

#include "bench/phrase_data.h"

// The phrase files the benchmarks read and write, in a scratch directory that is removed at
// exit. Each is made once per size and kind.

// The entries of PhraseDataOfSize(count, kind) as Save writes them: sorted, CR LF.
const std::string& SavedFile(int32_t count, PhraseKind kind);
// The same lines in random order, as another tool or a merge by hand may leave them.
const std::string& ShuffledFile(int32_t count, PhraseKind kind);
// A path in the scratch directory for a file that a benchmark writes.
std::string ScratchFile(const std::string& name);
// The bytes of a file.
std::string ContentsOf(const std::string& path);
