// tarnel-phrases as a user runs it: a fresh process for each command on a file of a million
// lines, from its spawn to its exit, its output going to /dev/null, against a process that only
// Loads the same file (bench/load_only.cpp) and exits. Every iteration runs both, in turns first,
// on one core, so that both figures come from the same moments of a machine whose load changes.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_registry.h"
#include "bench/phrase_files.h"
#include "cli/formats/phrase_formats.h"

extern char** environ;

namespace {

constexpr int32_t kLines = 1'000'000;
// Each run takes a good part of a second; a few are enough for a median.
constexpr int kRunsPerRepetition = 3;

// Runs `arguments` to its end; returns how long it took. A failing run ends the benchmark.
double RunProcess(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const auto started = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::abort();
  int status = 0;
  waitpid(child, &status, 0);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
  return elapsed.count();
}

// Keeps this process, and with it every process it starts, on the core it runs on now.
void PinToThisCore() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  CPU_SET(sched_getcpu(), &cores);
  sched_setaffinity(0, sizeof(cores), &cores);
}

// Runs the command and the Load-only process in turns; times the command when `timeCommand`,
// otherwise the Load-only process.
void RunPair(benchmark::State& state, const std::vector<std::string>& command, bool timeCommand) {
  const std::string& path = SavedFile(kLines, PhraseKind::kChinese);
  std::vector<std::string> tool = {TARNEL_PHRASES_EXECUTABLE, "--file", path};
  tool.insert(tool.end(), command.begin(), command.end());
  const std::vector<std::string> load = {LOAD_ONLY_EXECUTABLE, path};
  PinToThisCore();
  RunProcess(tool);  // brings the programs and the file into the page cache
  RunProcess(load);
  bool commandFirst = true;
  for (auto _ : state) {
    const double first = RunProcess(commandFirst ? tool : load);
    const double second = RunProcess(commandFirst ? load : tool);
    state.SetIterationTime(commandFirst == timeCommand ? first : second);
    commandFirst = !commandFirst;
  }
}

[[maybe_unused]] const bool kRegistered = [] {
  std::vector<std::pair<std::string, std::vector<std::string>>> commands = {
      {"ProcessCheck", {"check"}}, {"ProcessList", {"list"}}};
  for (const std::string& format : cli::PhraseFormatNames(cli::FormatUse::kWrite)) {
    std::string name = format;
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    commands.push_back({"ProcessExport" + name, {"export", "--to", format}});
  }
  for (const auto& [workload, command] : commands) {
    for (const bool timeCommand : {true, false}) {
      RegisterBench(workload, timeCommand ? "TarnelPhrases" : "LoadOnly", kLines,
                    [command, timeCommand](benchmark::State& state, int32_t) {
                      RunPair(state, command, timeCommand);
                    })
          ->UseManualTime()
          ->Iterations(kRunsPerRepetition);
    }
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
