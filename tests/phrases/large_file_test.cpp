// Large and hostile phrase files: each loads without a crash, and the memory it takes is what
// the entries it keeps need, counted in allocations and measured as growth of the process's
// peak resident size.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>

#include "child_process.h"
#include "container/allocation.h"
#include "container/block_array.h"
#include "phrases/phrase_table.h"
#include "test_files.h"
#include "tests/named_case.h"

namespace {

constexpr int64_t kMegabyte = 1024 * 1024;

// The peak resident size of this process so far.
int64_t PeakResidentBytes() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<int64_t>(usage.ru_maxrss) * 1024;
}

// Writes the file chunk by chunk, so that making it costs no memory of its own; `chunk` fills
// its argument with the bytes of chunk `number` and returns false after the last.
void WriteInChunks(const std::string& path,
                   const std::function<bool(int64_t number, std::string& bytes)>& chunk) {
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::string bytes;
  for (int64_t number = 0; chunk(number, bytes); ++number) {
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    bytes.clear();
  }
  ASSERT_EQ(std::fclose(file), 0);
}

// Five letters counting in base 26, so that comp order is the order of the numbers.
std::string LongGeneratedComp(int64_t number) {
  std::string comp(5, 'a');
  for (int position = 4; position >= 0; --position, number /= 26) {
    comp[static_cast<size_t>(position)] = static_cast<char>('a' + number % 26);
  }
  return comp;
}

struct LoadResult {
  int32_t taken;
  uint64_t allocations;
  int64_t peakGrowth;  // bytes
};

class LargeFile : public testing::Test {
 protected:
  std::string Path() const { return m_directory.File("userdef.txt"); }

  // Loads the file in a child process of its own, whose peak resident size starts from what
  // it holds at the fork, so that no earlier test's peak hides the growth.
  LoadResult Load() {
    const std::string report = RunInChild([&] {
      const int64_t peakBefore = PeakResidentBytes();
      allocation::Disarm();
      CPhraseTable table;
      const int32_t taken = table.Load(Path().c_str());
      const uint64_t allocations = allocation::Disarm();
      const int64_t peakGrowth = PeakResidentBytes() - peakBefore;
      const bool whole = table.Verify() == nullptr && table.m_count == taken;
      return std::to_string(taken) + " " + std::to_string(allocations) + " " +
             std::to_string(peakGrowth) + " " + (whole ? "whole" : "broken");
    });
    LoadResult result{};
    std::string whole;
    std::istringstream(report) >> result.taken >> result.allocations >> result.peakGrowth >> whole;
    EXPECT_EQ(whole, "whole") << report;
    RecordProperty("peak_growth_bytes", std::to_string(result.peakGrowth));
    return result;
  }

  // A phrase copy per entry, a block and its items per kBlockCapacity entries, and the room of the
  // block directory, which holds 16 blocks at first and doubles when full; nothing else.
  static uint64_t AllocationsToKeep(int64_t entries) {
    const int64_t blocks = (entries + kBlockCapacity - 1) / kBlockCapacity;
    int64_t rooms = blocks > 0 ? 1 : 0;
    for (int64_t room = 16; room < blocks; room *= 2) ++rooms;
    return static_cast<uint64_t>(entries + 2 * blocks + rooms);
  }

  TemporaryDirectory m_directory;
};

TEST_F(LargeFile, OneMillionLines) {
  constexpr int64_t kLines = 1000000;
  constexpr int64_t kPerChunk = 10000;
  WriteInChunks(Path(), [](int64_t number, std::string& bytes) {
    for (int64_t line = number * kPerChunk; line < (number + 1) * kPerChunk; ++line) {
      bytes += LongGeneratedComp(line) + " = p\r\n";
    }
    return number < kLines / kPerChunk;
  });
  const LoadResult result = Load();
  EXPECT_EQ(result.taken, kLines);
  EXPECT_EQ(result.allocations, AllocationsToKeep(kLines));
  // 32 bytes of record and a two-byte phrase with the allocator's overhead for each entry.
  EXPECT_LT(result.peakGrowth, kLines * 160) << "bytes for " << kLines << " entries";
}

TEST_F(LargeFile, HundredMegabytesOfLongPhrases) {
  constexpr int64_t kLines = 100 * 1024;
  const std::string phrase(1000, 'x');
  WriteInChunks(Path(), [&](int64_t number, std::string& bytes) {
    bytes = LongGeneratedComp(number) + " = " + phrase + "\r\n";
    return number < kLines;
  });
  const LoadResult result = Load();
  EXPECT_EQ(result.taken, kLines);
  EXPECT_EQ(result.allocations, AllocationsToKeep(kLines));
  const int64_t kept = kLines * (static_cast<int64_t>(phrase.size()) + 1);
  EXPECT_LT(result.peakGrowth, kept * 3 / 2 + 16 * kMegabyte) << "bytes kept " << kept;
}

// Files that keep nothing, or next to nothing: no allocation but for what is kept, and hardly
// any growth.
struct HostileCase : NamedCase {
  std::string pattern;  // repeated to 10 MB, with no line end unless it holds one
  int32_t taken;
};

class HostileFile : public LargeFile, public testing::WithParamInterface<HostileCase> {};

TEST_P(HostileFile, KeepsWhatTheGrammarTakesAndAllocatesNoMore) {
  constexpr int64_t kBytes = 10 * kMegabyte;
  const std::string& pattern = GetParam().pattern;
  std::string chunk;
  while (chunk.size() < static_cast<size_t>(kMegabyte)) chunk += pattern;
  chunk.resize(static_cast<size_t>(kMegabyte));
  WriteInChunks(Path(), [&](int64_t number, std::string& bytes) {
    bytes = chunk;
    return number < kBytes / kMegabyte;
  });
  const LoadResult result = Load();
  EXPECT_EQ(result.taken, GetParam().taken);
  EXPECT_EQ(result.allocations, result.taken == 0 ? 0 : AllocationsToKeep(result.taken));
  EXPECT_LT(result.peakGrowth, 4 * kMegabyte);
}

INSTANTIATE_TEST_SUITE_P(
    TenMegabytes, HostileFile,
    testing::Values(HostileCase{"OneLongLine", "abc = " + std::string(1000, 'x'), 0},
                    // Its pieces of 1099 bytes hold phrases too long, but for the last piece:
                    // 201 bytes that begin " = b", an empty comp and a phrase of 198 bytes.
                    HostileCase{"OneLongLineOfEntries", "a = b ", 1},
                    HostileCase{"NulBytes", std::string(1, '\0'), 0},
                    HostileCase{"CarriageReturns", "\r", 0}, HostileCase{"CommentSigns", "#", 0},
                    HostileCase{"EmptyLines", "\n", 0},
                    HostileCase{"CtrlZFirst",
                                "\x1A"
                                "abc = x\n",
                                0}),
    CaseName());

}  // namespace
