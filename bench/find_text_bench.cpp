// One step of Find at its worst: a text that no comp or phrase holds, so that the step visits
// every entry before it gives up. The table's walk is set against a plain scan of the same
// records in a vector, with the C library's search of each comp and phrase.

#include <benchmark/benchmark.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "bench/bench_registry.h"
#include "bench/phrase_data.h"
#include "phrases/text_matcher.h"

namespace {

// Letters only, so that every byte that might begin a match is looked for in both cases; the
// benchmarks check that no entry holds them.
constexpr char kAbsentText[] = "Zhongwen";

// The table of `count` entries, made once per size; it owns copies of the phrases.
CPhraseTable& TableOfSize(int32_t count) {
  static std::map<int32_t, std::unique_ptr<CPhraseTable>> made;
  std::unique_ptr<CPhraseTable>& table = made[count];
  if (table == nullptr) {
    table = std::make_unique<CPhraseTable>();
    for (PhraseEntry entry : PhraseDataOfSize(count).sorted) {
      const size_t size = static_cast<size_t>(entry.phraseLen) + 1;
      char* phrase = static_cast<char*>(std::malloc(size));
      std::memcpy(phrase, entry.phrase, size);
      entry.phrase = phrase;
      if (table->InsertSorted(entry) < 0) std::abort();
    }
  }
  return *table;
}

void StepOfTable(benchmark::State& state, int32_t size, bool matchCase) {
  CPhraseTable& table = TableOfSize(size);
  const CTextMatcher matcher(kAbsentText, sizeof kAbsentText - 1, matchCase);
  for (auto _ : state) {
    const int32_t found = matcher.FindIn(table, 0, CTextMatcher::Direction::kNext);
    if (found != CPhraseTable::kNotFound) state.SkipWithError("the text is in an entry");
  }
}

// The comps are NUL-terminated in the record and the phrases after their bytes, so the C
// library's searches apply as they stand.
template <const char* (*Search)(const char*, const char*)>
void StepOfLibrary(benchmark::State& state, int32_t size) {
  // The table's own records, so that both read the same phrases at the same addresses.
  CPhraseTable& table = TableOfSize(size);
  std::vector<PhraseEntry> entries;
  entries.reserve(static_cast<size_t>(table.m_count));
  for (int32_t i = 0; i < table.m_count; ++i) entries.push_back(*table.GetAt(i));
  for (auto _ : state) {
    int64_t found = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
      if (Search(entries[i].comp, kAbsentText) != nullptr ||
          Search(entries[i].phrase, kAbsentText) != nullptr) {
        found = static_cast<int64_t>(i);
        break;
      }
    }
    if (found >= 0) state.SkipWithError("the text is in an entry");
  }
}

const char* CaseSensitive(const char* text, const char* part) {
  return std::strstr(text, part);
}
const char* IgnoringCase(const char* text, const char* part) {
  return strcasestr(text, part);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (const int32_t size : kBenchSizes) {
    RegisterBench("FindTextMiss", "PhraseTable", size,
                  [](benchmark::State& state, int32_t count) { StepOfTable(state, count, false); });
    RegisterBench("FindTextMiss", "Strcasestr", size, StepOfLibrary<IgnoringCase>);
    RegisterBench("FindTextMissMatchCase", "PhraseTable", size,
                  [](benchmark::State& state, int32_t count) { StepOfTable(state, count, true); });
    RegisterBench("FindTextMissMatchCase", "Strstr", size, StepOfLibrary<CaseSensitive>);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
