// Preloaded into a tarnel-phrases that a test wants to catch in the middle of its Save: the
// process stops itself at its first fsync, which comes while it holds the phrase file's lock,
// its new file written and not yet in place. The test waits for the stop instead of watching
// for the lock, which a loaded machine could let it miss.
#include <dlfcn.h>

#include <csignal>

extern "C" int fsync(int descriptor) {
  static bool stopped = false;
  if (!stopped) {
    stopped = true;
    std::raise(SIGSTOP);
  }
  using Fsync = int (*)(int);
  static const auto next = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
  return next(descriptor);
}
