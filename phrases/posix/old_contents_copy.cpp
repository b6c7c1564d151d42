#include "phrases/posix/old_contents_copy.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr char kApplicationDirectory[] = "org.tarnel.TarnelDemo";
constexpr mode_t kPrivateDirectoryMode = 0700;

// $XDG_CACHE_HOME, or ~/.cache; a relative XDG_CACHE_HOME is invalid and is ignored. Empty
// when there is no home directory to put it in.
std::string UserCacheDirectory() {
  const char* cacheHome = std::getenv("XDG_CACHE_HOME");
  if (cacheHome != nullptr && cacheHome[0] == '/') return cacheHome;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.cache";
  const passwd* account = getpwuid(geteuid());
  if (account != nullptr && account->pw_dir != nullptr && account->pw_dir[0] == '/') {
    return std::string(account->pw_dir) + "/.cache";
  }
  return {};
}

}  // namespace

std::string UserCacheCopyDirectory() {
  const std::string cache = UserCacheDirectory();
  return cache.empty() ? cache : cache + "/" + kApplicationDirectory;
}

std::string OldContentsCopyPrefix(dev_t device, ino_t inode) {
  // The device and inode tell whose copy it is, wherever it lies: beside the file, where other
  // phrase files may have theirs, and in the cache, where the copies of every file meet. An
  // in-place Save keeps the file's inode, so they still lead to it once the Save is over.
  char prefix[96];
  std::snprintf(prefix, sizeof(prefix), "%s%llx-%llx-", kOldContentsCopyPrefix,
                static_cast<unsigned long long>(device), static_cast<unsigned long long>(inode));
  return prefix;
}

std::vector<OldContentsCopyPlace> OldContentsCopyPlaces(const std::string& targetPath, dev_t device,
                                                        ino_t inode) {
  const std::string prefix = OldContentsCopyPrefix(device, inode);
  const std::string::size_type separator = targetPath.rfind('/');
  std::vector<OldContentsCopyPlace> places;
  places.push_back({separator == std::string::npos ? "."
                    : separator == 0               ? "/"
                                                   : targetPath.substr(0, separator),
                    prefix});
  const std::string cache = UserCacheCopyDirectory();
  if (!cache.empty()) places.push_back({cache, prefix, true});
  return places;
}

int OpenPrivateDirectory(const std::string& directory, Missing missing) {
  // Every missing level is made private to the user, as the per-user directories are.
  for (std::string::size_type end = directory.find('/', 1); missing == Missing::kCreate;
       end = directory.find('/', end + 1)) {
    const std::string level = directory.substr(0, end);
    if (mkdir(level.c_str(), kPrivateDirectoryMode) != 0 && errno != EEXIST) return -1;
    if (end == std::string::npos) break;
  }
  const int opened = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (opened < 0) return -1;
  struct stat status;
  if (fstat(opened, &status) != 0 || status.st_uid != geteuid() || (status.st_mode & 077) != 0) {
    close(opened);
    return -1;
  }
  return opened;
}
