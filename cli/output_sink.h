#pragma once

#include <cstdio>
#include <memory>

#include "cli/formats/phrase_formats.h"

namespace cli {

// Where a format's text goes when it goes to an open stream (standard output): into a file or a
// pipe as it is, for the program that reads it; onto a terminal with every character that the
// terminal would obey instead of showing (ESC, U+202E and their kind) escaped, as the text
// listing shows them, its tabs and line ends kept.
std::unique_ptr<TextSink> MakeOutputSink(FILE* stream);

}  // namespace cli
