#include "save_in_child.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

std::string SaveInChild(CPhraseTable& table, const std::string& target,
                        const std::function<void(std::vector<std::unique_ptr<CallFault>>&)>& arm) {
  const pid_t child = fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    std::vector<std::unique_ptr<CallFault>> faults;
    arm(faults);
    _exit(table.Save(target.c_str()) == 1 ? 0 : 1);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return "killed";
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "saved" : "not saved";
}

std::string KillSaveWhileWritingInPlace(CPhraseTable& table, const std::string& target) {
  return SaveInChild(table, target, [](auto& faults) {
    // The first write is the copy of the old contents, the second the first megabyte of the
    // new ones; the kill comes before the rest.
    faults.push_back(std::make_unique<CallFault>(FaultyCall::kPwrite, 3, [] { raise(SIGKILL); }));
  });
}
