/*
 * Runs the tool with its output on a pseudo-terminal and returns what arrived at the other end.
 */
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

#include "tests/cli/tool_run.h"

ToolResult RunToolOnTerminal(const std::vector<std::string>& arguments) {
  int controller = -1;
  int terminal = -1;
  if (openpty(&controller, &terminal, nullptr, nullptr, nullptr) != 0) return {-1, "", "no pty"};
  // Raw, so that the bytes arrive as written, LF not made CR LF.
  termios mode;
  tcgetattr(terminal, &mode);
  cfmakeraw(&mode);
  tcsetattr(terminal, TCSANOW, &mode);
  FILE* out = fdopen(terminal, "w");
  CapturedStream err;
  // Nothing reads the controller until this returns, so the output has to fit the terminal's
  // buffer.
  const int status = RunWithStreams(arguments, out, err.Stream());
  std::fclose(out);
  std::string shown;
  // With nothing left, read fails instead of waiting, which ends the loop.
  fcntl(controller, F_SETFL, O_NONBLOCK);
  char chunk[4096];
  for (ssize_t got; (got = read(controller, chunk, sizeof(chunk))) > 0;) shown.append(chunk, got);
  close(controller);
  return {status, shown, err.Take()};
}
