// Loading and saving the phrase file, each against its floors and its peers, on a file of
// Chinese phrases like a user's and on one of short ASCII phrases.
//
// Load's floors: one read() of the file; the read and the split into lines with memchr; and
// the same design without the table: the table's own line reader and its parser, which reads
// the comp eight bytes at a time, one exact-size malloc per phrase, the record appended to a
// sorted std::vector. The peers read and parse as the table does and get the table's shortcut of
// appending an entry that sorts after the last one; records get a malloc'ed phrase copy, as the
// table's do, string maps copy the phrase into a string of their own. Every load starts from a heap
// handed back to the system (malloc_trim), as in a program that loads its file once at its start:
// the records the previous iteration freed would otherwise decide the figure, for one
// implementation more than for another. Save's floors: one write() of the same bytes, and the same
// write made as durable as Save makes it. A load of lines out of comp order is held to the
// floor of parsing them and then sorting them once; the table it leaves is walked and freed
// beside the table of the same lines sorted.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "bench/bench_registry.h"
#include "bench/file_lines.h"
#include "bench/peers.h"
#include "bench/phrase_data.h"
#include "bench/phrase_files.h"
#include "phrases/line_reader.h"
#include "phrases/phrase_table.h"

namespace {

char* CopyOf(const char* text, size_t length) {
  auto* copy = static_cast<char*>(std::malloc(length + 1));
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

// Frees the phrase copies of the records a peer holds, once the clock has stopped.
template <typename Peer>
void FreePhrases(Peer& peer) {
  if constexpr (requires { peer.entries; }) {
    for (const PhraseEntry& entry : peer.entries) std::free(entry.phrase);
  } else if constexpr (requires { peer.set; }) {
    for (const PhraseEntry& entry : peer.set) std::free(entry.phrase);
  }
}

// A line parsed into a record as the table parses it, its phrase pointing into the line: the
// fastest parser there is, so that no peer and no floor does more than the table there.
bool ParseRecord(const char* line, size_t length, PhraseEntry* entry) {
  std::memset(entry, 0, sizeof(*entry));
  return CPhraseTable::ParseLineInPlace(line, length, entry);
}

// The file's bytes in one read() into memory that is already mapped.
void ReadFloor(benchmark::State& state, int32_t count, PhraseKind kind) {
  const std::string& path = SavedFile(count, kind);
  std::vector<char> buffer(std::filesystem::file_size(path) + 1, 'x');
  for (auto _ : state) {
    TimeManually(state, [&] {
      const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (read(descriptor, buffer.data(), buffer.size()) !=
          static_cast<ssize_t>(buffer.size() - 1)) {
        std::abort();
      }
      close(descriptor);
    });
  }
  state.counters["per_iteration"] = count;
}

void SplitFloor(benchmark::State& state, int32_t count, PhraseKind kind) {
  const std::string& path = SavedFile(count, kind);
  for (auto _ : state) {
    size_t bytes = 0;
    TimeManually(state, [&] {
      file_lines::ForEachLine(path, [&](const char*, size_t length) { bytes += length; });
    });
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["per_iteration"] = count;
}

// Calls take(line, length) for every line the table's own line reader hands out.
template <typename Take>
void ForEachTableLine(const std::string& path, Take&& take) {
  CLineReader reader(file_lines::kCommentChar);
  if (!reader.Open(path.c_str())) std::abort();
  reader.SkipByteOrderMark();
  char line[file_lines::kPieceSize + 1];
  size_t length = 0;
  while (reader.ReadLine(line, sizeof(line), &length) != nullptr) take(line, length);
}

void LoadTableFrom(benchmark::State& state, const std::string& path, int32_t count) {
  for (auto _ : state) {
    malloc_trim(0);
    auto table = std::make_unique<CPhraseTable>();
    TimeManually(state, [&] {
      if (table->Load(path.c_str()) != count) std::abort();
    });
  }
  state.counters["per_iteration"] = count;
}

void LoadTable(benchmark::State& state, int32_t count, PhraseKind kind) {
  LoadTableFrom(state, SavedFile(count, kind), count);
}

void LoadShuffledTable(benchmark::State& state, int32_t count, PhraseKind kind) {
  LoadTableFrom(state, ShuffledFile(count, kind), count);
}

// The lines of `path`, read by the table's line reader, into a peer.
template <typename Peer>
void LoadPeerFrom(benchmark::State& state, const std::string& path, int32_t count) {
  for (auto _ : state) {
    malloc_trim(0);
    auto peer = std::make_unique<Peer>();
    TimeManually(state, [&] {
      ForEachTableLine(path, [&](const char* line, size_t length) {
        PhraseEntry entry;
        if (!ParseRecord(line, length, &entry)) return;
        if constexpr (Peer::kStoresRecords) {
          entry.phrase = CopyOf(entry.phrase, static_cast<size_t>(entry.phraseLen));
          if (!peer->InsertLoaded(entry)) std::free(entry.phrase);
        } else {
          peer->InsertLoaded(entry);
        }
      });
    });
    FreePhrases(*peer);
  }
  state.counters["per_iteration"] = count;
}

template <typename Peer>
void LoadPeer(benchmark::State& state, int32_t count, PhraseKind kind) {
  LoadPeerFrom<Peer>(state, SavedFile(count, kind), count);
}

// The same design without the table is the sorted-vector peer itself: the floor reads with the
// same reader, so that it never does more than the peer does.
void DesignFloor(benchmark::State& state, int32_t count, PhraseKind kind) {
  LoadPeer<SortedVectorPeer>(state, count, kind);
}

template <typename Peer>
void LoadShuffledPeer(benchmark::State& state, int32_t count, PhraseKind kind) {
  LoadPeerFrom<Peer>(state, ShuffledFile(count, kind), count);
}

// The floor of a load of lines out of order: every line parsed and its phrase copied as the
// design floor does it, then the records stably sorted by comp, once, with the comparison
// inlined.
void ParseThenSortFloor(benchmark::State& state, int32_t count, PhraseKind kind) {
  const std::string& path = ShuffledFile(count, kind);
  for (auto _ : state) {
    malloc_trim(0);
    std::vector<PhraseEntry> entries;
    TimeManually(state, [&] {
      ForEachTableLine(path, [&](const char* line, size_t length) {
        PhraseEntry entry;
        if (!ParseRecord(line, length, &entry)) return;
        entry.phrase = CopyOf(entry.phrase, static_cast<size_t>(entry.phraseLen));
        entries.push_back(entry);
      });
      std::stable_sort(entries.begin(), entries.end(), CompLess());
    });
    for (const PhraseEntry& entry : entries) std::free(entry.phrase);
  }
  state.counters["per_iteration"] = count;
}

// What a loaded table costs afterwards, for the saved file and for its lines shuffled: every
// phrase read in comp order, as list and the exports read them, and the table freed.
const std::string& FileOf(bool shuffled, int32_t count) {
  return shuffled ? ShuffledFile(count, PhraseKind::kChinese)
                  : SavedFile(count, PhraseKind::kChinese);
}

void WalkLoadedTable(benchmark::State& state, int32_t count, bool shuffled) {
  malloc_trim(0);
  CPhraseTable table;
  if (table.Load(FileOf(shuffled, count).c_str()) != count) std::abort();
  for (auto _ : state) {
    uint64_t sum = 0;
    for (const CPhraseTable::BlockType* block = table.m_firstBlock; block != nullptr;
         block = block->next) {
      for (uint32_t item = 0; item < block->used; ++item) {
        const PhraseEntry& entry = block->items[item];
        for (int16_t at = 0; at < entry.phraseLen; ++at)
          sum += static_cast<uint8_t>(entry.phrase[at]);
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["per_iteration"] = count;
}

// Each table is loaded and freed in a child process of its own, as a program that loads its
// file at its start and frees it at its end sees it: in one process, every later load lays its
// table out among the holes that the earlier ones left.
void FreeLoadedTable(benchmark::State& state, int32_t count, bool shuffled) {
  const std::string& path = FileOf(shuffled, count);
  for (auto _ : state) {
    int report[2];
    if (pipe(report) != 0) std::abort();
    const pid_t child = fork();
    if (child == 0) {
      malloc_trim(0);
      auto table = std::make_unique<CPhraseTable>();
      if (table->Load(path.c_str()) != count) _exit(1);
      const auto start = std::chrono::steady_clock::now();
      table.reset();
      const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
      const double seconds = elapsed.count();
      _exit(write(report[1], &seconds, sizeof(seconds)) == sizeof(seconds) ? 0 : 1);
    }
    close(report[1]);
    double seconds = 0;
    const bool reported = read(report[0], &seconds, sizeof(seconds)) == sizeof(seconds);
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!reported || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
    state.SetIterationTime(seconds);
  }
  state.counters["per_iteration"] = count;
}

void SaveTable(benchmark::State& state, int32_t count, PhraseKind kind) {
  CPhraseTable table;
  table.Load(SavedFile(count, kind).c_str());
  const std::string path = ScratchFile("table-" + std::to_string(count) + ".txt");
  for (auto _ : state) {
    TimeManually(state, [&] {
      if (table.Save(path.c_str()) != 1) std::abort();
    });
  }
  state.counters["per_iteration"] = count;
}

void WriteAll(int descriptor, const std::string& bytes) {
  if (write(descriptor, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    std::abort();
  }
}

// Save's bytes in one write() over the file, with nothing made durable.
void WriteFloor(benchmark::State& state, int32_t count, PhraseKind kind) {
  const std::string bytes = ContentsOf(SavedFile(count, kind));
  const std::string path = ScratchFile("write-floor-" + std::to_string(count) + ".txt");
  for (auto _ : state) {
    TimeManually(state, [&] {
      const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      WriteAll(descriptor, bytes);
      close(descriptor);
    });
  }
  state.counters["per_iteration"] = count;
}

// Save's bytes in one write(), made as durable as Save makes them: a temporary file beside the
// target, synced, renamed over it, and the directory synced.
void DurableWriteFloor(benchmark::State& state, int32_t count, PhraseKind kind) {
  const std::string bytes = ContentsOf(SavedFile(count, kind));
  const std::string path = ScratchFile("durable-floor-" + std::to_string(count) + ".txt");
  const std::string temporary = path + ".new";
  const std::string directory = std::filesystem::path(path).parent_path().string();
  for (auto _ : state) {
    TimeManually(state, [&] {
      const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      WriteAll(descriptor, bytes);
      if (fsync(descriptor) != 0 || close(descriptor) != 0) std::abort();
      if (std::rename(temporary.c_str(), path.c_str()) != 0) std::abort();
      const int directoryDescriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY);
      fsync(directoryDescriptor);
      close(directoryDescriptor);
    });
  }
  state.counters["per_iteration"] = count;
}

using Benchmark = void (*)(benchmark::State&, int32_t, PhraseKind);

void Register(const std::string& workload, const char* implementation, int32_t count,
              PhraseKind kind, Benchmark benchmark) {
  RegisterBench(workload, implementation, count, [=](benchmark::State& state, int32_t size) {
    benchmark(state, size, kind);
  })->UseManualTime();
}

template <typename... Peers>
void RegisterLoads(const std::string& workload, int32_t count, PhraseKind kind) {
  Register(workload, "PhraseTable", count, kind, LoadTable);
  Register(workload, "ReadFloor", count, kind, ReadFloor);
  Register(workload, "SplitFloor", count, kind, SplitFloor);
  Register(workload, "DesignFloor", count, kind, DesignFloor);
  (Register(workload, Peers::kName, count, kind, LoadPeer<Peers>), ...);
}

// A sorted vector shifts half its records per line of a shuffled file: past this size a load
// takes minutes.
template <typename... Peers>
void RegisterShuffledLoads(int32_t count) {
  Register("LoadShuffled", "PhraseTable", count, PhraseKind::kChinese, LoadShuffledTable);
  Register("LoadShuffled", "ParseThenSortFloor", count, PhraseKind::kChinese, ParseThenSortFloor);
  ((std::is_same_v<Peers, SortedVectorPeer> && count > 10'000
        ? void()
        : Register("LoadShuffled", Peers::kName, count, PhraseKind::kChinese,
                   LoadShuffledPeer<Peers>)),
   ...);
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const int32_t count : kBenchSizes) {
    for (const auto& [workload, kind] :
         {std::pair{"Load", PhraseKind::kChinese}, std::pair{"LoadAscii", PhraseKind::kAscii}}) {
      RegisterLoads<SortedVectorPeer, StdMapPeer, PbdsTreePeer, MultiIndexRankedPeer,
                    AbslBtreeSetPeer, AbslBtreeMapPeer>(workload, count, kind);
    }
    for (const auto& [file, shuffled] :
         {std::pair{"SortedFile", false}, std::pair{"ShuffledFile", true}}) {
      RegisterBench("WalkLoaded", file, count, [shuffled](benchmark::State& state, int32_t size) {
        WalkLoadedTable(state, size, shuffled);
      });
    }
    RegisterShuffledLoads<SortedVectorPeer, StdMapPeer, PbdsTreePeer, MultiIndexRankedPeer,
                          AbslBtreeSetPeer, AbslBtreeMapPeer>(count);
    for (const auto& [workload, kind] :
         {std::pair{"Save", PhraseKind::kChinese}, std::pair{"SaveAscii", PhraseKind::kAscii}}) {
      Register(workload, "PhraseTable", count, kind, SaveTable);
      Register(workload, "WriteFloor", count, kind, WriteFloor);
      Register(workload, "DurableWriteFloor", count, kind, DurableWriteFloor);
    }
  }
  // A process for each freeing: the largest size alone, and a few times.
  constexpr int32_t kLargest = kBenchSizes[std::size(kBenchSizes) - 1];
  for (const auto& [file, shuffled] :
       {std::pair{"SortedFile", false}, std::pair{"ShuffledFile", true}}) {
    RegisterBench("FreeLoaded", file, kLargest,
                  [shuffled](benchmark::State& state, int32_t size) {
                    FreeLoadedTable(state, size, shuffled);
                  })
        ->UseManualTime()
        ->Iterations(5);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
