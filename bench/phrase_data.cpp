#include "bench/phrase_data.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <utility>

namespace {

constexpr char kCompChars[] = "abcdefghijklmnopqrstuvwxyz.-";
// Absent comps: at least a quarter as many as the entries, so that lookups of them miss the
// caches as lookups of present ones do instead of going down paths a few thousand keys warmed.
size_t AbsentCount(int32_t count) {
  return std::max<size_t>(4'096, static_cast<size_t>(count) / 4);
}
constexpr int kPositionCount = 65'536;

PhraseEntry RandomComp(std::mt19937_64& random) {
  std::uniform_int_distribution<int> compLen(1, 20);
  std::uniform_int_distribution<int> compChar(0, sizeof(kCompChars) - 2);
  PhraseEntry entry{};
  entry.compLen = static_cast<int8_t>(compLen(random));
  for (int i = 0; i < entry.compLen; ++i) entry.comp[i] = kCompChars[compChar(random)];
  return entry;
}

// A phrase as it is made: at most 60 bytes, built in place so that making it frees nothing.
struct PhraseText {
  char bytes[64];
  size_t length = 0;

  void Append(char c) { bytes[length++] = c; }
};

void AppendLetters(PhraseText& text, size_t count, std::mt19937_64& random) {
  std::uniform_int_distribution<int> letter('a', 'z');
  for (size_t i = 0; i < count; ++i) text.Append(static_cast<char>(letter(random)));
}

// A character of the common CJK block, in UTF-8.
void AppendChineseCharacter(PhraseText& text, std::mt19937_64& random) {
  std::uniform_int_distribution<uint32_t> codePoint(0x4E00, 0x9FA5);
  const uint32_t c = codePoint(random);
  text.Append(static_cast<char>(0xE0 | (c >> 12)));
  text.Append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
  text.Append(static_cast<char>(0x80 | (c & 0x3F)));
}

// Nine phrases in ten are Chinese, of 2 to 20 characters (6 to 60 bytes), some with a number
// of two digits among them; the tenth is Latin words of 5 to 60 bytes.
PhraseText ChinesePhrase(std::mt19937_64& random) {
  std::uniform_int_distribution<int> percent(0, 99);
  PhraseText text;
  if (percent(random) < 90) {
    std::uniform_int_distribution<int> characters(2, 20);
    const int count = characters(random);
    const bool withNumber = percent(random) < 15;
    for (int i = 0; i < count; ++i) {
      if (withNumber && i == count / 2) {
        text.Append(static_cast<char>('1' + percent(random) % 9));
        text.Append(static_cast<char>('0' + percent(random) % 10));
      } else {
        AppendChineseCharacter(text, random);
      }
    }
    return text;
  }
  std::uniform_int_distribution<size_t> length(5, 60);
  std::uniform_int_distribution<size_t> word(2, 9);
  const size_t wanted = length(random);
  AppendLetters(text, std::min(word(random), wanted), random);
  while (text.length + 1 < wanted) {
    text.Append(' ');
    AppendLetters(text, std::min(word(random), wanted - text.length), random);
  }
  AppendLetters(text, wanted - text.length, random);
  return text;
}

PhraseText AsciiPhrase(std::mt19937_64& random) {
  std::uniform_int_distribution<size_t> length(1, 12);
  PhraseText text;
  AppendLetters(text, length(random), random);
  return text;
}

void GivePhrase(PhraseEntry& entry, const PhraseText& text) {
  entry.phraseLen = static_cast<int16_t>(text.length);
  entry.phrase = static_cast<char*>(std::malloc(text.length + 1));
  std::memcpy(entry.phrase, text.bytes, text.length);
  entry.phrase[text.length] = '\0';
}

bool CompBefore(const PhraseEntry& a, const PhraseEntry& b) {
  return CompareComp(&a, &b) < 0;
}
bool SameComp(const PhraseEntry& a, const PhraseEntry& b) {
  return CompareComp(&a, &b) == 0;
}

// Frees nothing small on the way (comps are made in place and deduplicated by sorting), so
// the heap that the containers measured start from is not fragmented by the set-up.
std::unique_ptr<PhraseData> MakeData(int32_t count, PhraseKind kind) {
  std::mt19937_64 random(static_cast<uint64_t>(count));
  const size_t wanted = static_cast<size_t>(count) + AbsentCount(count);
  std::vector<PhraseEntry> entries;
  entries.reserve(wanted);
  while (entries.size() < wanted) {
    while (entries.size() < wanted) entries.push_back(RandomComp(random));
    std::sort(entries.begin(), entries.end(), CompBefore);
    entries.erase(std::unique(entries.begin(), entries.end(), SameComp), entries.end());
  }
  std::shuffle(entries.begin(), entries.end(), random);
  std::mt19937_64 phraseRandom(static_cast<uint64_t>(count) * 2 + 1);
  for (PhraseEntry& entry : entries) {
    GivePhrase(entry, kind == PhraseKind::kChinese ? ChinesePhrase(phraseRandom)
                                                   : AsciiPhrase(phraseRandom));
  }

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

const PhraseData& PhraseDataOfSize(int32_t count, PhraseKind kind) {
  static std::map<std::pair<int32_t, PhraseKind>, std::unique_ptr<PhraseData>> made;
  std::unique_ptr<PhraseData>& data = made[{count, kind}];
  if (data == nullptr) data = MakeData(count, kind);
  return *data;
}
