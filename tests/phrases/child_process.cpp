/*
 * Runs a test body in a forked process and carries its report back through a pipe, and strips that
 * process of the capabilities that override file permissions. The capability change cannot be
 * undone, which is why it belongs inside the child.
 */
#include "child_process.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

std::string RunInChild(const std::function<std::string()>& body) {
  int channel[2];
  if (pipe(channel) != 0) return std::string("pipe: ") + std::strerror(errno);
  // The child gets copies of the stdio buffers: what the test program had not yet written there
  // would be written a second time by the child, into wherever the body points its streams.
  std::fflush(stdout);
  std::fflush(stderr);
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
  // While the parent held its own write end open, read would never return 0 and the loop below
  // would not end.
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
  // Waiting comes after draining the pipe: a child whose report overfills the pipe blocks in write
  // until someone reads.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    report += " (the child ended abnormally, status " + std::to_string(status) + ")";
  }
  return report;
}

std::string DropOverrideCapabilities(const std::string& probe) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (syscall(SYS_capget, &header, data) != 0)
    return std::string("capget: ") + std::strerror(errno);
  for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
    // Version 3 spreads the capabilities over two 32-bit words; CAP_DAC_OVERRIDE, number 1, is bit
    // 1 of word 0.
    const uint32_t bit = 1u << (capability % 32);
    data[capability / 32].effective &= ~bit;
    // Clearing the permitted set as well keeps the body from raising the capability again.
    data[capability / 32].permitted &= ~bit;
  }
  if (syscall(SYS_capset, &header, data) != 0)
    return std::string("capset: ") + std::strerror(errno);
  int file = open(probe.c_str(), O_WRONLY);
  // A missing probe says nothing about permissions, so creating it tests the directory instead,
  // and the file is removed at once.
  if (file < 0 && errno == ENOENT) {
    file = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (file >= 0) unlink(probe.c_str());
  }
  if (file < 0) return "";
  close(file);
  return std::string(kSkipPrefix) + "permission bits are not enforced here";
}
