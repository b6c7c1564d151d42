// Loading and saving the phrase file, each against its floor: Load against a plain fgets loop
// that splits every line and copies its phrase into the heap, and against loading the same
// lines into each peer; Save against writing the same bytes in one go, as durably.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_registry.h"
#include "bench/peers.h"
#include "bench/phrase_data.h"
#include "phrases/phrase_table.h"

namespace {

// A directory of its own for the files, removed with everything in it at exit.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "phrase-file-bench.XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    m_path = pattern;
  }
  ~ScratchDirectory() { std::filesystem::remove_all(m_path); }

  std::string File(const std::string& name) const { return (m_path / name).string(); }

 private:
  std::filesystem::path m_path;
};

const ScratchDirectory& Scratch() {
  static const ScratchDirectory directory;
  return directory;
}

char* CopyOf(const char* text, size_t length) {
  auto* copy = static_cast<char*>(std::malloc(length + 1));
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

// A file of `count` entries as Save writes it, made once per size.
const std::string& SavedFile(int32_t count) {
  static std::map<int32_t, std::string> paths;
  std::string& path = paths[count];
  if (path.empty()) {
    path = Scratch().File("saved-" + std::to_string(count) + ".txt");
    CPhraseTable table;
    for (PhraseEntry entry : PhraseDataOfSize(count).sorted) {
      entry.phrase = CopyOf(entry.phrase, static_cast<size_t>(entry.phraseLen));
      table.InsertSorted(entry);
    }
    if (table.Save(path.c_str()) != 1) std::abort();
  }
  return path;
}

// Reads `path` with fgets and hands every line's comp and phrase to `take`: the least any
// load must do.
template <typename Take>
void ReadLines(const std::string& path, Take&& take) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) std::abort();
  char line[1100];
  while (std::fgets(line, sizeof(line), file) != nullptr) {
    const char* separator = std::strstr(line, " = ");
    if (separator == nullptr) continue;
    const char* phrase = separator + 3;
    take(line, static_cast<size_t>(separator - line), phrase, std::strcspn(phrase, "\r\n"));
  }
  std::fclose(file);
}

// The phrase copies an iteration made, freed after the clock has stopped.
class Copies {
 public:
  explicit Copies(int32_t count) { m_copies.reserve(static_cast<size_t>(count)); }
  ~Copies() {
    for (char* copy : m_copies) std::free(copy);
  }
  char* Add(const char* text, size_t length) { return m_copies.emplace_back(CopyOf(text, length)); }

 private:
  std::vector<char*> m_copies;
};

void LoadFloor(benchmark::State& state, int32_t count) {
  const std::string& path = SavedFile(count);
  for (auto _ : state) {
    Copies copies(count);
    TimeManually(state, [&] {
      ReadLines(path, [&](const char*, size_t, const char* phrase, size_t phraseLen) {
        copies.Add(phrase, phraseLen);
      });
    });
  }
  state.counters["per_iteration"] = count;
}

void LoadTable(benchmark::State& state, int32_t count) {
  const std::string& path = SavedFile(count);
  for (auto _ : state) {
    auto table = std::make_unique<CPhraseTable>();
    TimeManually(state, [&] {
      if (table->Load(path.c_str()) != count) std::abort();
    });
  }
  state.counters["per_iteration"] = count;
}

// The same lines into a peer: records get a heap copy of their phrase, as the table's do;
// string maps copy the phrase into a string of their own.
template <typename Peer>
void LoadPeer(benchmark::State& state, int32_t count) {
  const std::string& path = SavedFile(count);
  for (auto _ : state) {
    auto peer = std::make_unique<Peer>();
    Copies copies(count);
    TimeManually(state, [&] {
      ReadLines(path, [&](const char* comp, size_t compLen, const char* phrase, size_t phraseLen) {
        PhraseEntry entry{};
        std::memcpy(entry.comp, comp, compLen);
        entry.compLen = static_cast<int8_t>(compLen);
        entry.phraseLen = static_cast<int16_t>(phraseLen);
        entry.phrase =
            Peer::kStoresRecords ? copies.Add(phrase, phraseLen) : const_cast<char*>(phrase);
        peer->Insert(entry);
      });
    });
  }
  state.counters["per_iteration"] = count;
}

void SaveTable(benchmark::State& state, int32_t count) {
  CPhraseTable table;
  table.Load(SavedFile(count).c_str());
  const std::string path = Scratch().File("table-" + std::to_string(count) + ".txt");
  for (auto _ : state) {
    TimeManually(state, [&] {
      if (table.Save(path.c_str()) != 1) std::abort();
    });
  }
  state.counters["per_iteration"] = count;
}

// Save's bytes in one write, made as durable as Save makes them: a temporary file beside the
// target, synced, renamed over it, and the directory synced.
void SaveFloor(benchmark::State& state, int32_t count) {
  const std::string bytes = [&] {
    FILE* file = std::fopen(SavedFile(count).c_str(), "rb");
    std::string contents(std::filesystem::file_size(SavedFile(count)), '\0');
    if (std::fread(contents.data(), 1, contents.size(), file) != contents.size()) std::abort();
    std::fclose(file);
    return contents;
  }();
  const std::string path = Scratch().File("floor-" + std::to_string(count) + ".txt");
  const std::string temporary = path + ".new";
  const std::string directory = std::filesystem::path(path).parent_path().string();
  for (auto _ : state) {
    TimeManually(state, [&] {
      FILE* file = std::fopen(temporary.c_str(), "wb");
      const bool written = file != nullptr &&
                           std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                           std::fflush(file) == 0 && fsync(fileno(file)) == 0;
      if (!written || std::fclose(file) != 0) std::abort();
      if (std::rename(temporary.c_str(), path.c_str()) != 0) std::abort();
      const int descriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY);
      fsync(descriptor);
      close(descriptor);
    });
  }
  state.counters["per_iteration"] = count;
}

template <typename... Peers>
void RegisterLoadPeers(int32_t count) {
  (RegisterBench("Load", Peers::kName, count, LoadPeer<Peers>)->UseManualTime(), ...);
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const int32_t count : kBenchSizes) {
    RegisterBench("Load", "PhraseTable", count, LoadTable)->UseManualTime();
    RegisterBench("Load", "FgetsFloor", count, LoadFloor)->UseManualTime();
    RegisterLoadPeers<SortedVectorPeer, StdMapPeer, PbdsTreePeer, MultiIndexRankedPeer,
                      AbslBtreeSetPeer, AbslBtreeMapPeer>(count);
    RegisterBench("Save", "PhraseTable", count, SaveTable)->UseManualTime();
    RegisterBench("Save", "WriteFloor", count, SaveFloor)->UseManualTime();
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
