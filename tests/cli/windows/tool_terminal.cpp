#include "cli/output_sink.h"
#include "tests/cli/tool_run.h"

// A console gets its text through a stream that the program treats as the terminal, and the
// test stands such a stream in.
ToolResult RunToolOnTerminal(const std::vector<std::string>& arguments) {
  CapturedStream out;
  CapturedStream err;
  cli::TreatAsTerminal(out.Stream());
  const int status = RunWithStreams(arguments, out.Stream(), err.Stream());
  cli::TreatAsTerminal(nullptr);
  return {status, out.Take(), err.Take()};
}
