#pragma once

#include <cstdio>
#include <optional>

// The editor's own command-line options, --help and --version. They are answered before the
// window system starts, so that they work without a display; every other argument is the
// window system's.
// Writes the help or the version line to `out` when an argument asks for one and returns the
// exit status; nothing when the editor is to open its window.
std::optional<int> AnswerInformationOption(int argc, char** argv, std::FILE* out);
