/*
 * Runs the phrases tool in a forked child and reduces how it ended to one number.
 */
#include "tests/cli/tool_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "cli/phrases_tool.h"

ToolProcess StartToolProcess(const std::vector<std::string>& arguments,
                             const std::string& errorsPath) {
  const pid_t child = fork();
  if (child != 0) return child;
  FILE* nowhere = std::fopen("/dev/null", "w");
  FILE* errors = std::fopen(errorsPath.c_str(), "w");
  std::vector<const char*> pointers = {"tarnel-phrases"};
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  const int status =
      cli::RunPhrasesTool(static_cast<int>(pointers.size()), pointers.data(), nowhere, errors);
  std::fclose(errors);
  // Skips the exit handlers and stdio buffers copied from the parent; errors is closed first so
  // its text gets written.
  _exit(status);
}

int ExitStatusOf(ToolProcess process) {
  int status = 0;
  // A failed fork comes in as -1, which waitpid would take as any child.
  if (process < 0 || waitpid(static_cast<pid_t>(process), &status, 0) != process ||
      !WIFEXITED(status)) {
    return -1;
  }
  return WEXITSTATUS(status);
}
