// The editor and tarnel-phrases saving the same phrase file at the same time: each Save waits
// for the other's lock, and the one that comes second finds the file changed, so that no
// change reported as saved is lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/phrases/call_faults.h"
#include "tests/ui/main_dialog_fixture.h"

extern char** environ;

namespace {

// Whether process `pid` holds (or, with `waiting`, waits for) a whole-file lock on the
// file with inode `inode`, as /proc/locks shows it: "N: FLOCK ADVISORY WRITE PID
// MAJOR:MINOR:INODE 0 EOF", a waiter's line with "->" after the number.
bool HasLock(pid_t pid, ino_t inode, bool waiting) {
  std::ifstream locks("/proc/locks");
  const std::string owner = " " + std::to_string(pid) + " ";
  const std::string file = ":" + std::to_string(inode) + " ";
  for (std::string line; std::getline(locks, line);) {
    const bool waiter = line.find(": -> ") != std::string::npos;
    if (waiter == waiting && line.find("FLOCK") != std::string::npos &&
        line.find(owner) != std::string::npos && line.find(file) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// Waits for HasLock, for at most thirty seconds: a loaded machine may take long to start the
// command, and the wait ends as soon as the lock is seen.
bool AwaitLock(pid_t pid, ino_t inode, bool waiting) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!HasLock(pid, inode, waiting)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return true;
}

class ConcurrentSaveTest : public MainDialogTest {
 protected:
  // Starts `tarnel-phrases add --file PHRASE-FILE COMP x`, its errors going to `m_errors`;
  // with `stopInSave`, the command stops itself while its Save holds the lock.
  pid_t StartAdd(const char* comp, bool stopInSave = false) {
    const std::string path = application.PhraseFilePath();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, m_errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> arguments;
    for (const char* argument : {"tarnel-phrases", "add", "--file", path.c_str(), comp, "x"}) {
      arguments.push_back(const_cast<char*>(argument));
    }
    arguments.push_back(nullptr);
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
      variables.emplace_back(*variable);
    }
    if (stopInSave) {
      variables.push_back("LD_PRELOAD=" STOP_AT_FIRST_FSYNC);
      // A sanitized build's runtime would otherwise refuse a library loaded before it.
      variables.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
    }
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawn(&child, TARNEL_PHRASES_TOOL, &actions, nullptr, arguments.data(),
                    environment.data()) != 0) {
      child = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return child;
  }

  static int ExitStatusOf(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  std::string Errors() const {
    std::ifstream file(m_errors, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
  }

  ino_t DirectoryInode() const {
    struct stat status {};
    stat(application.Directory().c_str(), &status);
    return status.st_ino;
  }

  // Opens the dialog on a file large enough that the command takes a while to save it, and
  // adds an entry of the editor's own.
  void OpenAndAdd() {
    std::string file;
    for (int number = 0; number < 100000; ++number) {
      std::string comp;
      for (int rest = number; comp.empty() || rest > 0; rest /= 26) comp += 'a' + rest % 26;
      file += "a" + comp + " = phrase\r\n";
    }
    OpenWith(file);
    Type(kIdCompEdit, "zzeditor");
    Type(kIdPhraseEdit, "x");
    Click(kIdAdd);
  }

  bool FileHolds(const std::string& comp) const {
    return PhraseFile().find(comp + " = x\r\n") != std::string::npos;
  }

  std::string m_errors = application.Directory() + "/command.err";
};

// The command starts while the editor's Save holds the lock, its new file written but not yet
// in place: the command read the old file, waits, and then refuses, as the file it read is gone.
TEST_F(ConcurrentSaveTest, CommandDuringTheEditorsSaveRefuses) {
  OpenAndAdd();
  pid_t command = -1;
  bool waited = false;
  {
    CallFault meanwhile(FaultyCall::kFsync, 1, [&] {
      command = StartAdd("zzcommand");
      waited = command > 0 && AwaitLock(command, DirectoryInode(), true);
    });
    Click(kIdSave);
  }
  ASSERT_GT(command, 0) << "tarnel-phrases did not start";
  EXPECT_TRUE(waited) << "the command did not wait for the editor's lock";
  EXPECT_EQ(ExitStatusOf(command), 1);
  EXPECT_EQ(Errors(), "tarnel-phrases: " + application.PhraseFilePath() +
                          ": not saved: another program changed the file since it was read; "
                          "saving would replace those changes; --force saves all the same\n");
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(FileHolds("zzeditor"));
  EXPECT_FALSE(FileHolds("zzcommand"));
}

// The editor saves while the command's Save holds the lock (the command stopped there): the
// editor waits, finds the file changed, and asks; Merge keeps both entries.
TEST_F(ConcurrentSaveTest, EditorDuringTheCommandsSaveAsks) {
  OpenAndAdd();
  const ino_t directory = DirectoryInode();
  const pid_t command = StartAdd("zzcommand", true);
  ASSERT_GT(command, 0) << "tarnel-phrases did not start";
  int status = 0;
  const bool stopped = waitpid(command, &status, WUNTRACED) == command && WIFSTOPPED(status);
  if (!stopped) kill(command, SIGKILL);
  ASSERT_TRUE(stopped) << "the command did not stop in its Save";
  ASSERT_TRUE(HasLock(command, directory, false)) << "the command stopped without its lock";
  // The editor's Save waits in the lock on this thread; another lets the command go on.
  bool editorWaited = false;
  std::thread release([&] {
    editorWaited = AwaitLock(getpid(), directory, true);
    kill(command, SIGCONT);
  });
  Answer("Merge");
  Click(kIdSave);
  release.join();
  EXPECT_TRUE(editorWaited) << "the editor did not wait for the command's lock";
  EXPECT_EQ(ExitStatusOf(command), 0);
  EXPECT_EQ(messages, std::vector<QString>{Message(kIdsFileChanged)});
  EXPECT_TRUE(FileHolds("zzeditor"));
  EXPECT_TRUE(FileHolds("zzcommand"));
}

}  // namespace
