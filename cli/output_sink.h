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
// The sink that MakeOutputSink gives for a terminal, for a stream known to end on one.
std::unique_ptr<TextSink> MakeTerminalSink(FILE* stream);

// Makes MakeOutputSink treat `stream` as a terminal: on Windows, the stream whose text a
// thread passes on to the console. One stream at a time; null forgets it.
void TreatAsTerminal(FILE* stream);

}  // namespace cli
