#pragma once

#include <string>

namespace cli {

// What --help says, after the rest, of where the phrase file is, with examples, in the
// system's own form of path; empty where the help names no path.
std::string PhraseFileHelp();

}  // namespace cli
