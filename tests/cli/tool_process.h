#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A run of tarnel-phrases in a process of its own: a forked child on POSIX systems, the built
// tarnel-phrases.exe on Windows.
using ToolProcess = intptr_t;

// Starts tarnel-phrases with `arguments` (the program's name left out) in the current
// directory, its output going nowhere and its errors into the file `errorsPath`; -1 when it
// cannot be started.
ToolProcess StartToolProcess(const std::vector<std::string>& arguments,
                             const std::string& errorsPath);

// Waits for the run to end: its exit status; -1 when it did not end by itself.
int ExitStatusOf(ToolProcess process);
