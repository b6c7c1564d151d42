#pragma once

#include "phrases/file_problem.h"

// The words of the string table that tell the user `problem`, to be put into a message about
// the phrase file; null for kNone and for kChangedByAnotherProgram, which is asked about
// instead.
const char* FileProblemInWords(FileProblem problem);
