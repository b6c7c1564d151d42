#pragma once

#include <string>

// Where the phrase file "userdef.txt" is read from at start-up and written to by Save.
struct PhraseFileLocation {
  std::string loadPath;
  std::string savePath;
};

// Beside the executable when its directory can be written (a portable copy, the build tree);
// otherwise the user's own copy in the per-user data directory, read from there when it
// exists and from beside the executable until then.
PhraseFileLocation LocatePhraseFile(const std::string& executableDirectory);

// Creates the directory that `savePath` lives in, if missing; false when it cannot be made.
bool PrepareSaveDirectory(const std::string& savePath);
