#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

// Every benchmark is named workload/implementation/size, the name tools/bench_table.py reads
// to lay out its table. Counters it reads: "per_iteration" (operations one iteration makes,
// when not one), "bytes_per_entry", "moves_per_op".
template <typename Function>
benchmark::internal::Benchmark* RegisterBench(const std::string& workload,
                                              const std::string& implementation, int32_t size,
                                              Function&& function) {
  const std::string name = workload + "/" + implementation + "/" + std::to_string(size);
  return benchmark::RegisterBenchmark(name.c_str(), std::forward<Function>(function), size)
      ->Unit(benchmark::kNanosecond);
}

// Times `work` alone, leaving out whatever an iteration does before and after it.
template <typename Work>
void TimeManually(benchmark::State& state, Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  state.SetIterationTime(elapsed.count());
}
