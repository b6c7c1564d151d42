// Import of 100,000 records into a loaded table of 1,000,000 entries, as `tarnel-phrases
// import` takes them after its Load and before its Save: the records read from TSV, each
// decided, the table changed and the log written. 90,000 of them are new comps and 10,000
// comps of the table with another phrase (conflicts, the table's phrase kept), in random
// order. The records settled together in one pass against one insertion per record, and
// beside them the floor: a Load of the file that the import leaves, 1,090,000 lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_registry.h"
#include "bench/phrase_data.h"
#include "bench/phrase_files.h"
#include "cli/commands.h"
#include "cli/file_text.h"
#include "cli/record_import.h"
#include "cli/table_merge.h"
#include "phrases/phrase_table.h"

namespace {

constexpr int32_t kAllEntries = 1'090'000;

std::string_view CompOf(const PhraseEntry& entry) {
  return {entry.comp, static_cast<size_t>(entry.compLen)};
}
std::string_view PhraseOf(const PhraseEntry& entry) {
  return {entry.phrase, static_cast<size_t>(entry.phraseLen)};
}

struct Files {
  std::string table;    // the phrase file of about 1,000,000 entries
  std::string records;  // the TSV records
  std::string result;   // the phrase file the import leaves
  int32_t tableEntries = 0;
  int32_t newRecords = 0;
  int32_t conflictingRecords = 0;
};

void WriteFile(const std::string& path, const std::string& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    std::abort();
  }
  std::fclose(file);
}

// Made once: of the benchmarks' entries of 1,090,000, nine in every 109 become new records
// and the rest the table, every hundredth of whose comps is offered with another phrase. The
// comps that import refuses (those beginning with ".") all stay in the table.
const Files& TheFiles() {
  static const Files s_files = [] {
    const PhraseData& data = PhraseDataOfSize(kAllEntries);
    Files files{ScratchFile("import-table.txt"), ScratchFile("import-records.tsv"),
                ScratchFile("import-result.txt")};
    std::string table;
    std::vector<std::string> records;
    for (size_t i = 0; i < data.sorted.size(); ++i) {
      const PhraseEntry& entry = data.sorted[i];
      const std::string comp(CompOf(entry));
      const bool importable = CPhraseTable::IsValidComp(comp.c_str()) != 0;
      if (importable && i % 109 < 9) {
        records.push_back(comp + "\t" + std::string(PhraseOf(entry)) + "\n");
        ++files.newRecords;
        continue;
      }
      table += comp + " = " + std::string(PhraseOf(entry)) + "\r\n";
      if (importable && files.tableEntries % 100 == 0) {
        records.push_back(comp + "\t" + std::string(PhraseOf(data.sorted[i / 2])) + "x\n");
        ++files.conflictingRecords;
      }
      ++files.tableEntries;
    }
    std::shuffle(records.begin(), records.end(), std::mt19937(24));
    std::string tsv = "comp\tphrase\n";
    for (const std::string& record : records) tsv += record;
    WriteFile(files.table, table);
    WriteFile(files.records, tsv);
    // The floor's file: what the import leaves, as its Save writes it.
    CPhraseTable result;
    result.Load(files.table.c_str());
    const cli::FileText text(TextEncoding::kUtf8);
    FILE* nowhere = std::fopen("/dev/null", "w");
    cli::ImportOptions options;
    options.format = cli::PhraseFormat::kTsv;
    cli::TableMerge merge(&result, text, false, {nowhere, nowhere});
    cli::RecordImport(options, files.records, 0, text, merge).Run(ContentsOf(files.records));
    merge.Settle();
    std::fclose(nowhere);
    if (!result.Save(files.result.c_str())) std::abort();
    return files;
  }();
  return s_files;
}

void Import(benchmark::State& state, cli::TableMerge::Insertion insertion) {
  const Files& files = TheFiles();
  const std::string records = ContentsOf(files.records);
  const cli::FileText text(TextEncoding::kUtf8);
  cli::ImportOptions options;
  options.format = cli::PhraseFormat::kTsv;
  FILE* nowhere = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    auto table = std::make_unique<CPhraseTable>();
    if (table->Load(files.table.c_str()) != files.tableEntries) std::abort();
    TimeManually(state, [&] {
      cli::TableMerge merge(table.get(), text, false, {nowhere, nowhere}, insertion);
      cli::RecordImport(options, files.records, 0, text, merge).Run(records);
      merge.Settle();
      if (merge.Added() != files.newRecords || merge.Conflicts() != files.conflictingRecords) {
        std::abort();
      }
      std::fwrite(merge.Log().data(), 1, merge.Log().size(), nowhere);
    });
  }
  std::fclose(nowhere);
}

void LoadResult(benchmark::State& state) {
  const Files& files = TheFiles();
  for (auto _ : state) {
    auto table = std::make_unique<CPhraseTable>();
    TimeManually(state, [&] {
      if (table->Load(files.result.c_str()) != files.tableEntries + files.newRecords) {
        std::abort();
      }
    });
  }
}

// Named by the table's size, a million within the comps that stay in it.
constexpr int32_t kTableSize = 1'000'000;

[[maybe_unused]] const bool kRegistered = [] {
  RegisterBench("BulkImport", "OnePass", kTableSize, [](benchmark::State& state, int32_t) {
    Import(state, cli::TableMerge::Insertion::kOnePass);
  })->UseManualTime();
  RegisterBench("BulkImport", "PerRecord", kTableSize, [](benchmark::State& state, int32_t) {
    Import(state, cli::TableMerge::Insertion::kEachRecord);
  })->UseManualTime();
  RegisterBench("BulkImport", "LoadResultFloor", kTableSize, [](benchmark::State& state, int32_t) {
    LoadResult(state);
  })->UseManualTime();
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
