#pragma once

#include <string>
#include <vector>

// Where the phrase file "userdef.txt" is read from at start-up and written to by Save.
struct PhraseFileLocation {
  std::string loadPath;
  std::string savePath;
};

// `name` in `directory`, with one "/" between them ("\" on Windows).
std::string JoinPath(const std::string& directory, const std::string& name);

// The user's directories for data ($XDG_DATA_HOME, or ~/.local/share; on Windows the local
// application data) and for settings ($XDG_CONFIG_HOME, or ~/.config; on Windows the roaming
// application data); empty when there is no home directory to put them in.
std::string UserDataDirectory();
std::string UserConfigDirectory();

// The directory of the running executable; "." when the system cannot tell it.
std::string RunningExecutableDirectory();

// The directories an installed executable lives in: on POSIX systems where `cmake --install`
// puts it and where the package does; on Windows the Program Files folders, anywhere below.
std::vector<std::string> InstalledBinaryDirectories();

// For an installed copy, the user's own copy in the per-user data directory (on Windows
// "%APPDATA%\Tarnel Demo App\userdef.txt"), read from there
// when it exists and from beside the executable until then. A copy is installed when it runs
// from one of `installedDirectories`, or from any directory that it cannot write. Otherwise (a
// portable copy, the build tree) the file beside the executable. Root can write the installed
// directories too, and still gets a file of its own rather than one among the system's
// programs.
PhraseFileLocation LocatePhraseFile(
    const std::string& executableDirectory,
    const std::vector<std::string>& installedDirectories = InstalledBinaryDirectories());

// Creates the directory that `savePath` lives in, if missing; false when it cannot be made.
bool PrepareSaveDirectory(const std::string& savePath);
