/*
 * Writes each message piece by piece with fwrite, without a format string, so a percent sign in a
 * path or message stays as it is.
 */
#include "cli/tool_streams.h"

namespace cli {

void ReportError(const ToolStreams& streams, std::string_view where, std::string_view message) {
  WriteText(streams.err, "tarnel-phrases: ");
  WriteText(streams.err, where);
  WriteText(streams.err, ": ");
  WriteText(streams.err, message);
  WriteText(streams.err, "\n");
}

void WriteText(FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace cli
