// The block array against its peers over the workloads of the phrase table: loading a saved
// file (a sorted build), building from shuffled keys, lookup, insertion and removal, reads by
// position and in order, and the heap each holds per entry.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

#include "bench/bench_registry.h"
#include "bench/heap_usage.h"
#include "bench/move_counting_array.h"
#include "bench/peers.h"
#include "bench/phrase_data.h"

namespace {

template <typename Peer>
std::unique_ptr<Peer> BuildFrom(const std::vector<PhraseEntry>& entries) {
  auto peer = std::make_unique<Peer>();
  for (const PhraseEntry& entry : entries) peer->Insert(entry);
  return peer;
}

// One sorted build per implementation and size, kept for the workloads that read or churn
// it. They run before any build is freed, so each is laid out on a heap no earlier build has
// scattered.
template <typename Peer>
Peer& SharedSortedBuild(int32_t count) {
  static std::map<int32_t, std::unique_ptr<Peer>> built;
  std::unique_ptr<Peer>& peer = built[count];
  if (peer == nullptr) peer = BuildFrom<Peer>(PhraseDataOfSize(count).sorted);
  return *peer;
}

template <typename Peer>
void TimeBuilds(benchmark::State& state, const std::vector<PhraseEntry>& entries) {
  for (auto _ : state) {
    auto peer = std::make_unique<Peer>();
    TimeManually(state, [&] {
      for (const PhraseEntry& entry : entries) peer->Insert(entry);
    });
    benchmark::DoNotOptimize(peer.get());
  }
  state.counters["per_iteration"] = static_cast<double>(entries.size());
}

template <typename Peer>
void SortedBuild(benchmark::State& state, int32_t count) {
  TimeBuilds<Peer>(state, PhraseDataOfSize(count).sorted);
}

template <typename Peer>
void ShuffledBuild(benchmark::State& state, int32_t count) {
  TimeBuilds<Peer>(state, PhraseDataOfSize(count).shuffled);
}

template <typename Peer>
void HeapPerEntry(benchmark::State& state, int32_t count) {
  const std::vector<PhraseEntry>& entries = PhraseDataOfSize(count).sorted;
  for (auto _ : state) {
    const size_t before = HeapBytesInUse();
    std::unique_ptr<Peer> peer = BuildFrom<Peer>(entries);
    state.counters["bytes_per_entry"] =
        static_cast<double>(HeapBytesInUse() - before) / static_cast<double>(count);
  }
}

template <typename Peer>
void FindEach(benchmark::State& state, Peer& peer, const std::vector<PhraseEntry>& keys) {
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(peer.Contains(keys[next]));
    if (++next == keys.size()) next = 0;
  }
}

template <typename Peer>
void Find(benchmark::State& state, int32_t count) {
  FindEach(state, SharedSortedBuild<Peer>(count), PhraseDataOfSize(count).shuffled);
}

template <typename Peer>
void FindAbsent(benchmark::State& state, int32_t count) {
  FindEach(state, SharedSortedBuild<Peer>(count), PhraseDataOfSize(count).absent);
}

// Lookups alone at ten million entries, for the block array and the peers nearest to it
// there: the sorted vector and abseil's btree_set.
constexpr int32_t kLargestFindSize = 10'000'000;

template <typename Peer>
void RegisterLargestFinds() {
  RegisterBench("Find", Peer::kName, kLargestFindSize, Find<Peer>);
  RegisterBench("FindAbsent", Peer::kName, kLargestFindSize, FindAbsent<Peer>);
}

template <typename Peer>
void PositionalRead(benchmark::State& state, int32_t count) {
  Peer& peer = SharedSortedBuild<Peer>(count);
  const std::vector<int32_t>& positions = PhraseDataOfSize(count).positions;
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(peer.ReadAt(positions[next]));
    if (++next == positions.size()) next = 0;
  }
}

template <typename Peer>
void SequentialRead(benchmark::State& state, int32_t count) {
  Peer& peer = SharedSortedBuild<Peer>(count);
  for (auto _ : state) {
    int64_t sum = 0;
    auto add = [&sum](int32_t phraseLen) { sum += phraseLen; };
    peer.ReadInOrder(add);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["per_iteration"] = count;
}

// One insertion of an absent comp and the removal of the same comp: the size stays put and
// the free space goes round its cycle of splits and compactions.
template <typename Peer>
void InsertRemoveOnce(Peer& peer, const PhraseEntry& entry) {
  peer.Insert(entry);
  peer.Remove(entry);
}

template <typename Peer>
void InsertRemove(benchmark::State& state, int32_t count) {
  Peer& peer = SharedSortedBuild<Peer>(count);
  const std::vector<PhraseEntry>& absent = PhraseDataOfSize(count).absent;
  size_t next = 0;
  for (auto _ : state) {
    InsertRemoveOnce(peer, absent[next]);
    if (++next == absent.size()) next = 0;
  }
}

using CountingPeer = BlockArrayPeerOf<CMoveCountingArray>;

// Records the block array moves per insertion and removal pair, over enough pairs to go
// through many compactions.
double InsertRemoveMovesPerOp(int32_t count) {
  constexpr int kPairs = 50'000;
  const PhraseData& data = PhraseDataOfSize(count);
  std::unique_ptr<CountingPeer> peer = BuildFrom<CountingPeer>(data.sorted);
  peer->array.m_moves = 0;
  for (int i = 0; i < kPairs; ++i) InsertRemoveOnce(*peer, data.absent[i % data.absent.size()]);
  return static_cast<double>(peer->array.m_moves) / kPairs;
}

double ShuffledBuildMovesPerOp(int32_t count) {
  std::unique_ptr<CountingPeer> peer = BuildFrom<CountingPeer>(PhraseDataOfSize(count).shuffled);
  return static_cast<double>(peer->array.m_moves) / count;
}

// The floor of a workload whose cost is its record moves: memmove of as many bytes as the
// block array moves per operation, one record's width down, through an array of the
// container's size.
void MemmoveFloor(benchmark::State& state, int32_t count, double movesPerOp) {
  const size_t bytes = static_cast<size_t>(movesPerOp * sizeof(PhraseEntry));
  std::vector<char> records((static_cast<size_t>(count) + 1) * sizeof(PhraseEntry), 'x');
  size_t offset = 0;
  for (auto _ : state) {
    if (offset + sizeof(PhraseEntry) + bytes > records.size()) offset = 0;
    std::memmove(records.data() + offset, records.data() + offset + sizeof(PhraseEntry), bytes);
    benchmark::ClobberMemory();
    offset += bytes;
  }
  state.counters["moves_per_op"] = movesPerOp;
}

// The workloads on the kept sorted build; the churn comes last, as it changes the layout.
template <typename Peer>
void RegisterReads(int32_t count) {
  const char* name = Peer::kName;
  RegisterBench("Find", name, count, Find<Peer>);
  RegisterBench("FindAbsent", name, count, FindAbsent<Peer>);
  if constexpr (Peer::kPositional) {
    RegisterBench("PositionalRead", name, count, PositionalRead<Peer>);
  }
  RegisterBench("SequentialRead", name, count, SequentialRead<Peer>);
  RegisterBench("InsertRemove", name, count, InsertRemove<Peer>);
}

template <typename Peer>
void RegisterBuilds(int32_t count) {
  const char* name = Peer::kName;
  RegisterBench("SortedBuild", name, count, SortedBuild<Peer>)->UseManualTime();
  // A sorted vector shifts half its records per insertion of a shuffled key: past this size a
  // build takes minutes.
  if (!std::is_same_v<Peer, SortedVectorPeer> || count <= 10'000) {
    RegisterBench("ShuffledBuild", name, count, ShuffledBuild<Peer>)->UseManualTime();
  }
  RegisterBench("HeapPerEntry", name, count, HeapPerEntry<Peer>)->Iterations(1)->Repetitions(1);
}

template <typename... Peers>
void RegisterAll() {
  for (const int32_t count : kBenchSizes) (RegisterReads<Peers>(count), ...);
  for (const int32_t count : kBenchSizes) (RegisterBuilds<Peers>(count), ...);
}

// The floor's figure, counted once per size however often the benchmark library runs it.
template <double (*CountMovesPerOp)(int32_t)>
void MemmoveFloorOf(benchmark::State& state, int32_t count) {
  static std::map<int32_t, double> movesPerOp;
  if (!movesPerOp.contains(count)) movesPerOp[count] = CountMovesPerOp(count);
  MemmoveFloor(state, count, movesPerOp[count]);
}

void RegisterFloors(int32_t count) {
  RegisterBench("InsertRemove", "MemmoveFloor", count, MemmoveFloorOf<InsertRemoveMovesPerOp>);
  RegisterBench("ShuffledBuild", "MemmoveFloor", count, MemmoveFloorOf<ShuffledBuildMovesPerOp>);
}

[[maybe_unused]] const bool kRegistered = [] {
  RegisterAll<BlockArrayPeer, SortedVectorPeer, StdMapPeer, PbdsTreePeer, MultiIndexRankedPeer,
              AbslBtreeSetPeer, AbslBtreeMapPeer>();
  for (const int32_t count : kBenchSizes) RegisterFloors(count);
  RegisterLargestFinds<BlockArrayPeer>();
  RegisterLargestFinds<SortedVectorPeer>();
  RegisterLargestFinds<AbslBtreeSetPeer>();
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
