#pragma once

#include <cstdio>

namespace cli {

// Runs tarnel-phrases with its command line, writing to `out` and `err`; returns the exit status.
int RunPhrasesTool(int argc, const char* const* argv, FILE* out, FILE* err);

}  // namespace cli
