#include "child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::string RunInChild(const std::function<std::string()>& body) {
  int channel[2];
  if (pipe(channel) != 0) return std::string("pipe: ") + std::strerror(errno);
  const pid_t child = fork();
  if (child < 0) return std::string("fork: ") + std::strerror(errno);
  if (child == 0) {
    close(channel[0]);
    const std::string report = body();
    size_t sent = 0;
    while (sent < report.size()) {
      const ssize_t written = write(channel[1], report.data() + sent, report.size() - sent);
      if (written <= 0) break;
      sent += static_cast<size_t>(written);
    }
    _exit(0);
  }
  close(channel[1]);
  std::string report;
  char chunk[512];
  for (ssize_t got; (got = read(channel[0], chunk, sizeof(chunk))) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    report.append(chunk, static_cast<size_t>(got));
  }
  close(channel[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    report += " (the child ended abnormally, status " + std::to_string(status) + ")";
  }
  return report;
}
