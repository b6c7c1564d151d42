#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/cli/tool_process.h"

// Starts tarnel-phrases.exe in `directory` (the current one when empty) with `arguments`
// (UTF-8, the program's name left out), no input and the given standard output and error,
// which must be inheritable; -1 when it cannot be started.
ToolProcess StartToolWithHandles(const std::string& directory,
                                 const std::vector<std::string>& arguments, HANDLE out, HANDLE err);
