// The editor as a user starts it: the real executable, run on Qt's offscreen platform beside
// a phrase file of a million lines, timed from the exec to its first painted rows. The
// program reports that paint and its duration and quits when TARNEL_EXIT_AFTER_FIRST_PAINT is
// set. Chinese phrases need font fallback where ASCII ones do not, so both are measured.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_registry.h"
#include "bench/phrase_data.h"
#include "bench/phrase_files.h"

extern char** environ;

namespace {

constexpr int32_t kEntries = 1'000'000;
// Each start takes a good part of a second; a few are enough for a median.
constexpr int kStartsPerRepetition = 3;

// A copy of the editor in a directory of its own with the file beside it, where the editor
// reads it.
std::string InstallEditorWith(const std::string& file, const std::string& name) {
  const std::filesystem::path directory = ScratchFile(name);
  std::filesystem::create_directory(directory);
  const std::filesystem::path executable = directory / "tarnel-demo";
  std::filesystem::copy_file(TARNEL_EDITOR_EXECUTABLE, executable);
  std::filesystem::copy_file(file, directory / "userdef.txt");
  return executable.string();
}

struct Opening {
  std::chrono::steady_clock::duration toFirstPaint;
  std::chrono::nanoseconds paint;
};

// Starts the editor and waits for its report of the first painted rows.
Opening Open(const std::string& executable) {
  std::vector<std::string> settings = {"QT_QPA_PLATFORM=offscreen",
                                       "TARNEL_EXIT_AFTER_FIRST_PAINT=1"};
  for (char** variable = environ; *variable != nullptr; ++variable)
    settings.emplace_back(*variable);
  std::vector<char*> environment;
  for (std::string& setting : settings) environment.push_back(setting.data());
  environment.push_back(nullptr);
  int output[2];
  if (pipe(output) != 0) std::abort();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  std::string program = executable;
  char* arguments[] = {program.data(), nullptr};

  const auto started = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environment.data()) != 0) {
    std::abort();
  }
  close(output[1]);
  FILE* report = fdopen(output[0], "r");
  long long paintNanoseconds = -1;
  const bool reported = std::fscanf(report, "first-rows-painted %lld", &paintNanoseconds) == 1;
  const auto painted = std::chrono::steady_clock::now();
  std::fclose(report);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(child, &status, 0);
  if (!reported || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
  return {painted - started, std::chrono::nanoseconds(paintNanoseconds)};
}

const std::string& EditorBeside(PhraseKind kind) {
  static const std::string chinese =
      InstallEditorWith(SavedFile(kEntries, PhraseKind::kChinese), "editor-chinese");
  static const std::string ascii =
      InstallEditorWith(SavedFile(kEntries, PhraseKind::kAscii), "editor-ascii");
  return kind == PhraseKind::kChinese ? chinese : ascii;
}

// Exec to the first painted rows, and the duration of that paint alone.
void StartToFirstPaint(benchmark::State& state, PhraseKind kind) {
  const std::string& executable = EditorBeside(kind);
  Open(executable);  // brings the program and its libraries into the page cache
  for (auto _ : state) {
    const Opening opening = Open(executable);
    state.SetIterationTime(std::chrono::duration<double>(opening.toFirstPaint).count());
  }
}

void FirstPaint(benchmark::State& state, PhraseKind kind) {
  const std::string& executable = EditorBeside(kind);
  Open(executable);
  for (auto _ : state) {
    const Opening opening = Open(executable);
    state.SetIterationTime(std::chrono::duration<double>(opening.paint).count());
  }
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const auto& [name, kind] : {std::pair{"ChineseFile", PhraseKind::kChinese},
                                   std::pair{"AsciiFile", PhraseKind::kAscii}}) {
    RegisterBench("StartToFirstPaint", name, kEntries,
                  [kind](benchmark::State& state, int32_t) { StartToFirstPaint(state, kind); })
        ->UseManualTime()
        ->Iterations(kStartsPerRepetition);
    RegisterBench("FirstPaint", name, kEntries,
                  [kind](benchmark::State& state, int32_t) { FirstPaint(state, kind); })
        ->UseManualTime()
        ->Iterations(kStartsPerRepetition);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
