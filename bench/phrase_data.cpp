#include "bench/phrase_data.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>

namespace {

constexpr char kCompChars[] = "abcdefghijklmnopqrstuvwxyz.-";
constexpr int kAbsentCount = 4'096;
constexpr int kPositionCount = 65'536;
constexpr int kMaxPhraseLen = 12;

PhraseEntry RandomComp(std::mt19937_64& random) {
  std::uniform_int_distribution<int> compLen(1, 20);
  std::uniform_int_distribution<int> compChar(0, sizeof(kCompChars) - 2);
  PhraseEntry entry{};
  entry.compLen = static_cast<int8_t>(compLen(random));
  for (int i = 0; i < entry.compLen; ++i) entry.comp[i] = kCompChars[compChar(random)];
  return entry;
}

void GivePhrase(PhraseEntry& entry, std::mt19937_64& random) {
  std::uniform_int_distribution<int> phraseLen(1, kMaxPhraseLen);
  std::uniform_int_distribution<int> letter('a', 'z');
  entry.phraseLen = static_cast<int16_t>(phraseLen(random));
  entry.phrase = static_cast<char*>(std::malloc(entry.phraseLen + 1));
  for (int i = 0; i < entry.phraseLen; ++i) entry.phrase[i] = static_cast<char>(letter(random));
  entry.phrase[entry.phraseLen] = '\0';
}

bool CompBefore(const PhraseEntry& a, const PhraseEntry& b) {
  return CompareComp(&a, &b) < 0;
}
bool SameComp(const PhraseEntry& a, const PhraseEntry& b) {
  return CompareComp(&a, &b) == 0;
}

// Frees nothing small on the way (comps are made in place and deduplicated by sorting), so
// the heap that the containers measured start from is not fragmented by the set-up.
std::unique_ptr<PhraseData> MakeData(int32_t count) {
  std::mt19937_64 random(static_cast<uint64_t>(count));
  const size_t wanted = static_cast<size_t>(count) + kAbsentCount;
  std::vector<PhraseEntry> entries;
  entries.reserve(wanted);
  while (entries.size() < wanted) {
    while (entries.size() < wanted) entries.push_back(RandomComp(random));
    std::sort(entries.begin(), entries.end(), CompBefore);
    entries.erase(std::unique(entries.begin(), entries.end(), SameComp), entries.end());
  }
  std::shuffle(entries.begin(), entries.end(), random);
  for (PhraseEntry& entry : entries) GivePhrase(entry, random);

  auto data = std::make_unique<PhraseData>();
  data->shuffled.assign(entries.begin(), entries.begin() + count);
  data->absent.assign(entries.begin() + count, entries.end());
  data->sorted = data->shuffled;
  std::sort(data->sorted.begin(), data->sorted.end(), CompBefore);
  std::uniform_int_distribution<int32_t> position(0, count - 1);
  data->positions.reserve(kPositionCount);
  for (int i = 0; i < kPositionCount; ++i) data->positions.push_back(position(random));
  return data;
}

}  // namespace

const PhraseData& PhraseDataOfSize(int32_t count) {
  static std::map<int32_t, std::unique_ptr<PhraseData>> made;
  std::unique_ptr<PhraseData>& data = made[count];
  if (data == nullptr) data = MakeData(count);
  return *data;
}
