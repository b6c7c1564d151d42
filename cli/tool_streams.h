#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace cli {

// Where a command writes: its results to `out`, errors and findings about files to `err`.
struct ToolStreams {
  FILE* out;
  FILE* err;
};

// "tarnel-phrases: WHERE: MESSAGE" on the error stream; WHERE names the file, and the line
// as FILE:LINE where there is one.
void ReportError(const ToolStreams& streams, std::string_view where, std::string_view message);

// Writes `text` unchanged.
void WriteText(FILE* stream, std::string_view text);

}  // namespace cli
