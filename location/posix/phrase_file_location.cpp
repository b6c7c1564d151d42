#include "location/phrase_file_location.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

constexpr char kPhraseFileName[] = "userdef.txt";
// The application's reverse-DNS id, the same one that names its desktop entry and icon.
constexpr char kApplicationId[] = "org.tarnel.TarnelDemo";

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  const passwd* account = getpwuid(getuid());
  if (account != nullptr && account->pw_dir != nullptr) return account->pw_dir;
  return {};
}

// The directory the variable names, or `fallback` below the home directory; a relative path
// in the variable is invalid and is ignored.
std::string XdgDirectory(const char* variable, const char* fallback) {
  const char* directory = std::getenv(variable);
  if (directory != nullptr && directory[0] == '/') return directory;
  const std::string home = HomeDirectory();
  if (home.empty()) return {};
  return JoinPath(home, fallback);
}

// The path with every link and "." or ".." step resolved; empty when it does not exist.
std::string ResolvedPath(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return {};
  std::string result = resolved;
  std::free(resolved);
  return result;
}

bool IsDirectory(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

std::string JoinPath(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory.back() == '/') return directory + name;
  return directory + '/' + name;
}

std::string UserDataDirectory() {
  return XdgDirectory("XDG_DATA_HOME", ".local/share");
}

std::string UserConfigDirectory() {
  return XdgDirectory("XDG_CONFIG_HOME", ".config");
}

std::string RunningExecutableDirectory() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (length <= 0) return ".";
  const std::string executable(path, static_cast<size_t>(length));
  const std::string::size_type separator = executable.rfind('/');
  return separator == 0 ? "/" : executable.substr(0, separator);
}

std::vector<std::string> InstalledBinaryDirectories() {
  return {TARNEL_INSTALLED_BINARY_DIRECTORY, TARNEL_PACKAGED_BINARY_DIRECTORY};
}

PhraseFileLocation LocatePhraseFile(const std::string& executableDirectory,
                                    const std::vector<std::string>& installedDirectories) {
  const std::string besideExecutable = JoinPath(executableDirectory, kPhraseFileName);
  const std::string resolvedDirectory = ResolvedPath(executableDirectory);
  bool installed = access(executableDirectory.c_str(), W_OK) != 0;
  for (const std::string& directory : installedDirectories) {
    installed =
        installed || (!resolvedDirectory.empty() && resolvedDirectory == ResolvedPath(directory));
  }
  if (!installed) return {besideExecutable, besideExecutable};

  // An installed copy: its directory belongs to the system, so each user keeps their own
  // file, which starts out as the one shipped beside the executable.
  const std::string dataDirectory = UserDataDirectory();
  if (dataDirectory.empty()) return {besideExecutable, besideExecutable};
  const std::string userCopy = JoinPath(JoinPath(dataDirectory, kApplicationId), kPhraseFileName);
  if (access(userCopy.c_str(), F_OK) == 0) return {userCopy, userCopy};
  return {besideExecutable, userCopy};
}

bool PrepareSaveDirectory(const std::string& savePath) {
  const std::string::size_type lastSeparator = savePath.rfind('/');
  if (lastSeparator == std::string::npos || lastSeparator == 0) return true;
  const std::string directory = savePath.substr(0, lastSeparator);

  // Every missing level is made private to the user, as the per-user data directories are.
  std::string::size_type end = 0;
  do {
    end = directory.find('/', end + 1);
    const std::string level = directory.substr(0, end);
    if (!IsDirectory(level) && mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return false;
  } while (end != std::string::npos);
  return IsDirectory(directory);
}
