// tarnel-phrases on a phrase file of a million lines: check, list and export each against Load
// of the same file, run beside them, which every one of these commands must stay within 1.5x
// of. A command runs in this process, as its main() would run it, writing to /dev/null.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_registry.h"
#include "bench/phrase_files.h"
#include "cli/phrases_tool.h"
#include "phrases/phrase_table.h"

namespace {

constexpr int32_t kLines = 1'000'000;

// Load of the file the commands work on: the time they are held to.
void LoadTable(benchmark::State& state, int32_t count) {
  const std::string& path = SavedFile(count, PhraseKind::kChinese);
  for (auto _ : state) {
    auto table = std::make_unique<CPhraseTable>();
    TimeManually(state, [&] {
      if (table->Load(path.c_str()) != count) std::abort();
    });
  }
  state.counters["per_iteration"] = count;
}

void RunCommand(benchmark::State& state, int32_t count, std::vector<std::string> arguments) {
  const std::string& path = SavedFile(count, PhraseKind::kChinese);
  arguments.insert(arguments.begin(), {"tarnel-phrases", "--file", path});
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  FILE* nowhere = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    TimeManually(state, [&] {
      // check and the exports exit 0 on a file that Save wrote.
      if (cli::RunPhrasesTool(static_cast<int>(argv.size()), argv.data(), nowhere, stderr) != 0) {
        std::abort();
      }
    });
  }
  std::fclose(nowhere);
  state.counters["per_iteration"] = count;
}

[[maybe_unused]] const bool kRegistered = [] {
  const struct {
    const char* workload;
    std::vector<std::string> arguments;
  } commands[] = {
      {"Check", {"check"}},
      {"List", {"list"}},
      {"ExportFcitx5", {"export", "--to", "fcitx5"}},
      {"ExportJson", {"export", "--to", "json"}},
  };
  for (const auto& command : commands) {
    RegisterBench(command.workload, "TarnelPhrases", kLines,
                  [arguments = command.arguments](benchmark::State& state, int32_t count) {
                    RunCommand(state, count, arguments);
                  })
        ->UseManualTime();
    RegisterBench(command.workload, "Load", kLines, LoadTable)->UseManualTime();
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
