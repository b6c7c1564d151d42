// The order of phrase entries by comp, and the binary search over a range of the array.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "container/block_array.h"
#include "phrases/phrase_entry.h"
#include "tests/container/observed_array.h"
#include "tests/named_case.h"

namespace {

using EntryArray = Observed<CBlockArray<PhraseEntry>>;

// An entry with only the key fields filled in, as a search key is; the comp is not
// terminated after compLen, so that any read past it shows.
PhraseEntry Key(const std::string& comp) {
  PhraseEntry entry;
  // The fill comes first because the assignments below overwrite parts of it. What remains of it
  // in entry.comp after the copied characters is 'x', so Key("ab") has 'x' as its third byte.
  std::memset(&entry, 'x', sizeof entry);
  // Nothing checks the length here: the comp must fit entry.comp, and its size must fit the int8_t
  // stored next.
  std::memcpy(entry.comp, comp.data(), comp.size());
  entry.compLen = static_cast<int8_t>(comp.size());
  entry.phraseLen = 0;
  // Set explicitly, or the pointer would be left holding the fill bytes.
  entry.phrase = nullptr;
  return entry;
}

// One comparison and the exact value it must return, not only its sign. The case name comes first
// in the braces, as it belongs to the base.
struct OrderCase : NamedCase {
  std::string key;
  std::string element;
  int32_t order;
};

// A comp in quotes, with bytes outside printable ASCII as \xNN.
std::string Quoted(const std::string& comp) {
  std::string quoted = "'";
  // Taken as unsigned, since a negative char would fail as an index into the digits. 0xE9 gives
  // digits 14 and 9, hence \xE9.
  for (const unsigned char byte : comp) {
    if (byte >= 0x20 && byte < 0x7F) {
      quoted += static_cast<char>(byte);
    } else {
      const char* digits = "0123456789ABCDEF";
      quoted += {'\\', 'x', digits[byte >> 4], digits[byte & 0xF]};
    }
  }
  return quoted + "'";
}

// googletest finds this by argument-dependent lookup and uses it to show the parameter, so it must
// stay in the namespace of OrderCase.
void PrintTo(const OrderCase& order, std::ostream* out) {
  *out << Quoted(order.key) << " against " << Quoted(order.element);
}

class CompareCompOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(CompareCompOrder, GivesTheDifferenceOfTheFirstDifferingCharactersOrOfTheLengths) {
  const PhraseEntry key = Key(GetParam().key);
  const PhraseEntry element = Key(GetParam().element);
  EXPECT_EQ(CompareComp(&key, &element), GetParam().order);
}

// Where one comp is a prefix of the other, the lengths decide: "ab" against "abc" gives 2 - 3 =
// -1. Otherwise the first differing characters do, whatever the lengths: "b" against "abc" gives
// 1. The byte \xE9 counts as -23, so against 'a' (97) the result is -120; read as unsigned it
// would be 136. The longest comps differ only in their twentieth character, 't' against 'u'.
INSTANTIATE_TEST_SUITE_P(
    Comps, CompareCompOrder,
    ::testing::Values(OrderCase{"ProperPrefixFirst", "ab", "abc", -1},
                      OrderCase{"LongerAfterItsPrefix", "abc", "ab", 1},
                      OrderCase{"Equal", "abc", "abc", 0}, OrderCase{"EmptyBeforeAll", "", "a", -1},
                      OrderCase{"EmptyEqualsEmpty", "", "", 0},
                      OrderCase{"FirstDifferenceDecides", "b", "abc", 1},
                      OrderCase{"DifferenceNotJustItsSign", "a", "c", -2},
                      OrderCase{"HyphenBeforeDot", "a-b", "a.b", -1},
                      OrderCase{"DotBeforeLetters", "a.b", "aab", '.' - 'a'},
                      OrderCase{"BytesCompareAsSignedCodes", "\xE9", "a", -23 - 'a'},
                      OrderCase{"LongestComps", "abcdefghijklmnopqrst", "abcdefghijklmnopqrsu",
                                -1}),
    CaseName());

// The third bytes are 'z' in one entry and the fill 'x' in the other, so reading one character too
// many would give 2 or -2 instead of 0. Both argument orders are tried because each side has its
// own length.
TEST(CompareComp, ReadsNoMoreThanCompLenCharacters) {
  PhraseEntry longer = Key("abz");
  longer.compLen = 2;
  const PhraseEntry ab = Key("ab");
  EXPECT_EQ(CompareComp(&longer, &ab), 0);
  EXPECT_EQ(CompareComp(&ab, &longer), 0);
}

// What the comparator was shown during one search.
std::vector<std::string> g_probed;

// The comparator receives nothing but the two entries, so its notes go to a global that has to be
// cleared before each search. The length is passed explicitly because the comp has no terminator.
int32_t CompareAndNote(const PhraseEntry* key, const PhraseEntry* element) {
  g_probed.emplace_back(element->comp, static_cast<size_t>(element->compLen));
  return CompareComp(key, element);
}

// No insertion point is negative, so finding this value afterwards shows that the search wrote
// nothing.
constexpr int32_t kPreset = -1;  // what a caller leaves in its insertion point beforehand

// A sorted table of comps in blocks of two, so that probes cross blocks.
class CompSearch : public ::testing::Test {
 protected:
  // The comps must come in ascending order, because they are appended as given and the binary
  // search relies on it.
  void Fill(const std::vector<std::string>& comps) {
    for (const std::string& comp : comps) ASSERT_GE(array_.Append(Key(comp)), 0);
  }

  // Searches [lo, hi) for `comp` and notes the result, the insertion point and the probes.
  int32_t Search(const std::string& comp, int32_t lo, int32_t hi) {
    const PhraseEntry key = Key(comp);
    g_probed.clear();
    insertionPoint_ = kPreset;
    return array_.Search(&key, lo, hi, CompareAndNote, &insertionPoint_);
  }
  int32_t SearchAll(const std::string& comp) { return Search(comp, 0, array_.m_count); }

  EntryArray array_{2};
  int32_t insertionPoint_ = kPreset;
};

using Probes = std::vector<std::string>;

// With blocks of two, Locate(3) puts the cursor on the block that starts at 2. The start must
// still be 2 after the search, which has no element to look up.
TEST_F(CompSearch, AnEmptyRangeGivesItsStartAndReadsNothing) {
  Fill({"a", "b", "c", "d"});
  array_.Locate(3);
  EXPECT_EQ(Search("b", 2, 2), -1);
  EXPECT_EQ(insertionPoint_, 2);
  EXPECT_EQ(g_probed, Probes{});
  EXPECT_EQ(array_.m_cursorStart, 2);

  EntryArray empty;
  const PhraseEntry key = Key("a");
  int32_t insertionPoint = kPreset;
  EXPECT_EQ(empty.Search(&key, 0, 0, CompareComp, &insertionPoint), -1);
  EXPECT_EQ(insertionPoint, 0);
}

TEST_F(CompSearch, ARangeOfOneElementTakesOneProbe) {
  Fill({"a", "c", "e"});
  EXPECT_EQ(Search("d", 1, 2), -1);
  EXPECT_EQ(insertionPoint_, 2);
  EXPECT_EQ(g_probed, Probes{"c"});
  EXPECT_EQ(Search("b", 1, 2), -1);
  EXPECT_EQ(insertionPoint_, 1);
  EXPECT_EQ(g_probed, Probes{"c"});
  EXPECT_EQ(Search("c", 1, 2), 1);
  EXPECT_EQ(insertionPoint_, kPreset);
}

// The range [2, 5) holds "d", "e" and "f". "b" is stored at index 0, so within that range it
// counts as a missing key that belongs at 2.
TEST_F(CompSearch, KeysBeyondEitherEndGiveTheRangeBounds) {
  Fill({"b", "c", "d", "e", "f", "g", "h"});
  EXPECT_EQ(SearchAll("a"), -1);
  EXPECT_EQ(insertionPoint_, 0);
  EXPECT_EQ(SearchAll("z"), -1);
  EXPECT_EQ(insertionPoint_, 7);
  EXPECT_EQ(Search("a", 2, 5), -1);
  EXPECT_EQ(insertionPoint_, 2);
  EXPECT_EQ(Search("z", 2, 5), -1);
  EXPECT_EQ(insertionPoint_, 5);
  EXPECT_EQ(Search("b", 2, 5), -1) << "an element outside the range is not found";
  EXPECT_EQ(insertionPoint_, 2);
}

TEST_F(CompSearch, AFoundKeyLeavesTheInsertionPointAsTheCallerSetIt) {
  Fill({"a", "b", "c", "d", "e"});
  for (int32_t index = 0; index < 5; ++index) {
    const std::string comp(1, static_cast<char>('a' + index));
    EXPECT_EQ(SearchAll(comp), index);
    EXPECT_EQ(insertionPoint_, kPreset);
  }
}

TEST_F(CompSearch, APrefixIsNotFoundAndBelongsBeforeItsExtension) {
  Fill({"a", "abc", "b"});
  EXPECT_EQ(SearchAll("ab"), -1);
  EXPECT_EQ(insertionPoint_, 1);
  EXPECT_EQ(SearchAll("abcd"), -1);
  EXPECT_EQ(insertionPoint_, 2);
}

TEST_F(CompSearch, AnEmptyCompSortsFirstAndIsFoundOnlyWhenStored) {
  Fill({"a", "b"});
  EXPECT_EQ(SearchAll(""), -1);
  EXPECT_EQ(insertionPoint_, 0);

  EntryArray withEmpty;
  for (const char* comp : {"", "a", "b"}) withEmpty.Append(Key(comp));
  const PhraseEntry key = Key("");
  EXPECT_EQ(withEmpty.Search(&key, 0, 3, CompareComp, nullptr), 0);
}

// The first probe is at (0 + 2) / 2 = 1, which is "d". "e" lies after it and leaves the empty
// range [2, 2), while "c" lies before it and leaves [0, 1), which costs a second probe at "b".
TEST_F(CompSearch, TwoElementsTakeOneProbeAfterBothAndTwoBetween) {
  Fill({"b", "d"});
  EXPECT_EQ(SearchAll("e"), -1);
  EXPECT_EQ(insertionPoint_, 2);
  EXPECT_EQ(g_probed, Probes{"d"});

  EXPECT_EQ(SearchAll("c"), -1);
  EXPECT_EQ(insertionPoint_, 1);
  EXPECT_EQ(g_probed, (Probes{"d", "b"}));
}

// The key is missing on purpose: a miss is the case in which an insertion point would be written.
TEST_F(CompSearch, WorksWithoutAnInsertionPoint) {
  Fill({"b", "d"});
  const PhraseEntry key = Key("c");
  EXPECT_EQ(array_.Search(&key, 0, 2, CompareComp, nullptr), -1);
}

// A table of several blocks: every stored comp is found within the probe bound, and
// every comp between two stored ones gets the index of the later.
TEST(WholeTableSearch, FindsEveryCompAndPlacesEveryGap) {
  EntryArray array;
  std::vector<std::string> comps;
  // The nested loops produce the comps already sorted, 26 * 26 * 3 = 2028 of them.
  for (char first = 'a'; first <= 'z'; ++first) {
    for (char second = 'a'; second <= 'z'; ++second) {
      for (char third : {'a', 'k', 'u'}) comps.push_back({first, second, third});
    }
  }
  for (const std::string& comp : comps) array.Append(Key(comp));
  std::vector<uint32_t> fullBlocksAndTheRest(comps.size() / kBlockCapacity, kBlockCapacity);
  // This expects a nonzero remainder; a zero here would stand for an empty last block.
  fullBlocksAndTheRest.push_back(comps.size() % kBlockCapacity);
  ASSERT_EQ(BlockSizes(array), fullBlocksAndTheRest);
  int32_t maxProbes = 0;
  // For 2028 elements the halving runs 2028, 1014, 507 ... 3, 1, which allows 11 probes.
  for (int32_t n = array.m_count; n > 0; n /= 2) ++maxProbes;  // floor(log2 n) + 1

  for (int32_t index = 0; index < array.m_count; ++index) {
    const PhraseEntry present = Key(comps[index]);
    // "aaa-" follows "aaa" by its length and precedes "aak" by its third character. After the last
    // comp the gap is the end of the table, index 2028.
    const PhraseEntry between = Key(comps[index] + "-");  // after comps[index], before the next
    int32_t insertionPoint = kPreset;
    g_probed.clear();
    ASSERT_EQ(array.Search(&present, 0, array.m_count, CompareAndNote, &insertionPoint), index);
    ASSERT_LE(static_cast<int32_t>(g_probed.size()), maxProbes);
    g_probed.clear();
    ASSERT_EQ(array.Search(&between, 0, array.m_count, CompareAndNote, &insertionPoint), -1);
    ASSERT_EQ(insertionPoint, index + 1) << comps[index];
    ASSERT_LE(static_cast<int32_t>(g_probed.size()), maxProbes);
  }
}

}  // namespace
