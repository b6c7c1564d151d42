// Deciding the encoding of a loaded table of Chinese phrases like a user's, in UTF-8 and in
// GBK, against its floor: the UTF-8 check of every phrase that the decision once was for a
// UTF-8 file, which every reading must at least look at once.

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/bench_registry.h"
#include "bench/phrase_files.h"
#include "phrases/encoding_detector.h"
#include "phrases/phrase_table.h"
#include "phrases/utf8.h"

namespace {

// The whole of a UTF-8 text in GB18030, which has a form for every character.
std::string InGb18030(const std::string& utf8) {
  iconv_t conversion = iconv_open("GB18030", "UTF-8");
  std::string converted(utf8.size() * 2, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* out = converted.data();
  size_t outLeft = converted.size();
  if (iconv(conversion, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) std::abort();
  iconv_close(conversion);
  converted.resize(converted.size() - outLeft);
  return converted;
}

const std::string& GbkFile(int32_t count) {
  static std::string path;
  if (path.empty()) {
    path = ScratchFile("gbk-" + std::to_string(count) + ".txt");
    std::ofstream(path, std::ios::binary)
        << InGb18030(ContentsOf(SavedFile(count, PhraseKind::kChinese)));
  }
  return path;
}

void LoadOrAbort(CPhraseTable& table, const std::string& path) {
  if (table.Load(path.c_str()) <= 0) std::abort();
}

void DecideTable(benchmark::State& state, const std::string& path, TextEncoding expected) {
  CPhraseTable table;
  LoadOrAbort(table, path);
  for (auto _ : state) {
    const EncodingDecision decision = DetectTableEncoding(table, std::nullopt);
    if (decision.encoding != expected) std::abort();
    benchmark::DoNotOptimize(decision);
  }
  state.counters["per_iteration"] = table.m_count;
}

void Utf8CheckFloor(benchmark::State& state, int32_t count) {
  CPhraseTable table;
  LoadOrAbort(table, SavedFile(count, PhraseKind::kChinese));
  for (auto _ : state) {
    bool valid = true;
    for (int32_t index = 0; index < table.m_count; ++index) {
      const PhraseEntry* entry = table.GetAt(index);
      valid = valid && IsValidUtf8(std::string_view(entry->phrase, entry->phraseLen));
    }
    if (!valid) std::abort();
  }
  state.counters["per_iteration"] = table.m_count;
}

[[maybe_unused]] const bool kRegistered = [] {
  constexpr int32_t kEntries = 1'000'000;
  RegisterBench("DecideEncoding", "Utf8Table", kEntries, [](benchmark::State& state, int32_t n) {
    DecideTable(state, SavedFile(n, PhraseKind::kChinese), TextEncoding::kUtf8);
  });
  RegisterBench("DecideEncoding", "GbkTable", kEntries, [](benchmark::State& state, int32_t n) {
    DecideTable(state, GbkFile(n), TextEncoding::kGb18030);
  });
  RegisterBench("DecideEncoding", "Utf8CheckFloor", kEntries, Utf8CheckFloor);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
