// tarnel-phrases on a phrase file of a million lines: check, list and export each against Load
// of the same file, run beside them, which every one of these commands must stay within 1.5x
// of; and import of a million records from JSON against import of the same records from TSV,
// which JSON must stay within 2x of. A command runs in this process, as its main() would run
// it, writing to /dev/null.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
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

// Runs tarnel-phrases with `arguments` on the phrase file `path` and gives its exit status.
int RunTool(const std::string& path, std::vector<std::string> arguments, FILE* out, FILE* err) {
  arguments.insert(arguments.begin(), {"tarnel-phrases", "--file", path});
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return cli::RunPhrasesTool(static_cast<int>(argv.size()), argv.data(), out, err);
}

void RunCommand(benchmark::State& state, int32_t count, const std::vector<std::string>& arguments) {
  const std::string& path = SavedFile(count, PhraseKind::kChinese);
  FILE* nowhere = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    TimeManually(state, [&] {
      // check and the exports exit 0 on a file that Save wrote.
      if (RunTool(path, arguments, nowhere, stderr) != 0) std::abort();
    });
  }
  std::fclose(nowhere);
  state.counters["per_iteration"] = count;
}

// Every entry of the phrase file exported in `format`, made once per size and format.
const std::string& ExportedFile(int32_t count, const std::string& format) {
  static std::map<std::pair<int32_t, std::string>, std::string> s_files;
  std::string& path = s_files[{count, format}];
  if (path.empty()) {
    path = ScratchFile("records-" + std::to_string(count) + "." + format);
    FILE* nowhere = std::fopen("/dev/null", "w");
    if (RunTool(SavedFile(count, PhraseKind::kChinese), {"export", "--to", format, path}, nowhere,
                stderr) != 0) {
      std::abort();
    }
    std::fclose(nowhere);
  }
  return path;
}

// Import of every record of `format` into a phrase file that does not exist yet: reading the
// records, checking them, adding them and saving the file. The data's comps that begin with
// "." are refused, and told, the same way in both formats; the status is then 1.
void ImportRecords(benchmark::State& state, int32_t count, const std::string& format) {
  const std::string& records = ExportedFile(count, format);
  const std::string target = ScratchFile("imported.txt");
  FILE* nowhere = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    std::remove(target.c_str());
    TimeManually(state, [&] {
      if (RunTool(target, {"import", "--from", format, records}, nowhere, nowhere) != 1) {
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
  for (const char* format : {"json", "tsv"}) {
    RegisterBench("Import", format, kLines, [format](benchmark::State& state, int32_t count) {
      ImportRecords(state, count, format);
    })->UseManualTime();
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
