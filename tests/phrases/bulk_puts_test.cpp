#include "phrases/bulk_puts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "container/allocation.h"
#include "phrases/entry_bytes.h"
#include "phrases/entry_merge.h"
#include "table_contents.h"

namespace {

// Comps that sort apart as signed bytes and as unsigned ones, a prefix of another, and one of
// the longest.
const std::vector<std::string> kComps = {
    "a",          "ab",        "abc", "b",   ".dot",
    "\xE4",       "a\x80",     "zz",  "m-n", "abcdefghijklmnopqrst",
    "abcdefghij", "abcdefghik"};
const std::vector<std::string> kPhrases = {"1", "2", "", "a\rb", "\xE4\xB8\xAD"};

struct Put {
  std::string comp;
  std::optional<std::string> phrase;
};

void Fill(CPhraseTable& table, const Contents& entries) {
  for (const auto& [comp, phrase] : entries) {
    table.InsertCopy(comp.c_str(), phrase.data(), static_cast<int32_t>(phrase.size()));
  }
  table.m_modified = 0;
}

Contents RandomContents(std::mt19937& random, int generated) {
  Contents contents;
  for (int i = 0; i < generated; ++i) contents.push_back({GeneratedComp(i), GeneratedPhrase(i)});
  for (const std::string& comp : kComps) {
    if (random() % 2 == 0) contents.push_back({comp, kPhrases[random() % kPhrases.size()]});
  }
  return contents;
}

std::vector<Put> RandomPuts(std::mt19937& random, int generated) {
  std::vector<Put> puts(random() % 30);
  for (Put& put : puts) {
    put.comp = generated > 0 && random() % 2 == 0
                   ? GeneratedComp(static_cast<int>(random() % (generated + 5)))
                   : kComps[random() % kComps.size()];
    if (random() % 3 != 0) put.phrase = kPhrases[random() % kPhrases.size()];
  }
  return puts;
}

std::vector<EntryPut> Views(const std::vector<Put>& puts) {
  std::vector<EntryPut> views;
  for (const Put& put : puts) {
    views.push_back(
        {put.comp, put.phrase ? std::optional<std::string_view>(*put.phrase) : std::nullopt});
  }
  return views;
}

// The puts as the table's own calls make them, one after another, each change marking the
// table modified.
void PutEach(CPhraseTable& table, const std::vector<Put>& puts) {
  for (const Put& put : puts) {
    const int32_t item = table.FindStored(put.comp.c_str());
    if (!put.phrase) {
      table.Remove(put.comp.c_str());
    } else if (item >= 0) {
      table.ReplacePhrase(item, put.phrase->data(), static_cast<int32_t>(put.phrase->size()));
    } else if (table.InsertCopy(put.comp.c_str(), put.phrase->data(),
                                static_cast<int32_t>(put.phrase->size())) >= 0) {
      table.m_modified = 1;
    }
  }
}

// Puts made in one pass leave the table and its modified flag as the table's own calls make
// them one after another: the later of two puts of a comp stands, removing an absent comp changes
// nothing, and the phrases are exact bytes.
TEST(PutInOnePass, AgreesWithOneCallPerPut) {
  std::mt19937 random(3);
  for (int round = 0; round < 500; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int generated = round % 4 == 0 ? 2400 : static_cast<int>(random() % 20);
    const Contents contents = RandomContents(random, generated);
    const std::vector<Put> puts = RandomPuts(random, generated);
    CPhraseTable onePass, each;
    Fill(onePass, contents);
    Fill(each, contents);
    if (!PutInOnePass(onePass, Views(puts))) {
      // Only too few puts for the table's size decline the pass, and then change nothing.
      ASSERT_LT(puts.size(), static_cast<size_t>(onePass.m_count) / 250);
      ASSERT_EQ(ContentsOf(onePass), ContentsOf(each));
      continue;
    }
    PutEach(each, puts);
    ASSERT_EQ(onePass.Verify(), nullptr);
    ASSERT_EQ(ContentsOf(onePass), ContentsOf(each));
    ASSERT_EQ(onePass.m_modified, each.m_modified);
    // Every comp is found where it now is.
    for (const Put& put : puts) {
      ASSERT_EQ(PhraseIn(onePass, put.comp), PhraseIn(each, put.comp)) << put.comp;
    }
  }
}

TEST(PutInOnePass, MemoryRunningOutLeavesTheTableAsItWas) {
  std::mt19937 random(11);
  int failuresMet = 0;
  for (int round = 0; round < 30; ++round) {
    const Contents contents = RandomContents(random, static_cast<int>(random() % 1100));
    const std::vector<Put> puts = RandomPuts(random, 1100);
    CPhraseTable probe;
    Fill(probe, contents);
    if (!PutInOnePass(probe, Views(puts))) continue;  // too few puts for the pass
    for (uint64_t n = 1;; ++n) {
      CPhraseTable table;
      Fill(table, contents);
      const Contents before = ContentsOf(table);
      allocation::FailNth(n);
      const bool made = PutInOnePass(table, Views(puts));
      allocation::Disarm();
      if (made) break;
      ++failuresMet;
      ASSERT_EQ(table.Verify(), nullptr);
      ASSERT_EQ(ContentsOf(table), before) << "allocation " << n;
      ASSERT_EQ(table.m_modified, 0);
    }
  }
  EXPECT_GT(failuresMet, 50);
}

TEST(PutInOnePass, RefusesACompTheTableCannotHoldAndChangesNothing) {
  CPhraseTable table;
  Fill(table, {{"a", "1"}});
  for (const std::string& comp : {std::string(21, 'a'), std::string("a\0b", 3)}) {
    const std::vector<EntryPut> puts = {{"b", "2"}, {comp, "3"}};
    EXPECT_FALSE(PutInOnePass(table, puts));
    EXPECT_EQ(ContentsOf(table), (Contents{{"a", "1"}}));
  }
}

TEST(PhrasesOf, FindsEachCompAsFindStoredDoesInAnyOrder) {
  std::mt19937 random(5);
  CPhraseTable table;
  Fill(table, RandomContents(random, 700));
  std::vector<std::string> comps = kComps;
  for (int i = 0; i < 710; i += 7) comps.push_back(GeneratedComp(i));
  comps.push_back(std::string(21, 'a'));
  comps.push_back("a");  // twice
  std::shuffle(comps.begin(), comps.end(), std::mt19937(1));
  // Many comps are met in a walk along the table, a few found by search.
  for (const size_t count : {comps.size(), size_t{6}}) {
    const std::vector<std::string_view> views(comps.begin(), comps.begin() + count);
    const std::vector<std::optional<std::string_view>> phrases = PhrasesOf(table, views);
    for (size_t i = 0; i < count; ++i) {
      const std::optional<std::string> expected = PhraseIn(table, comps[i]);
      ASSERT_EQ(phrases[i].has_value(), expected.has_value()) << comps[i];
      if (expected) {
        EXPECT_EQ(*phrases[i], *expected) << comps[i];
      }
    }
  }
}

// The order of a stable comparison sort by CompareComp, over comps in random order: bytes on
// both sides of the sign bit, proper prefixes, comps alike in their first eight bytes and
// apart after them, and repeats, whose indexes keep their order.
TEST(InCompOrder, IsAStableSortByCompareComp) {
  std::mt19937 random(3);
  const std::string bytes = "ab\x80\xE4\x7F";
  std::vector<std::string> comps = kComps;
  for (int i = 0; i < 3000; ++i) {
    std::string comp = i % 3 == 0 ? "abcdefgh" : "";
    for (size_t length = random() % 11; length > 0; --length)
      comp += bytes[random() % bytes.size()];
    comps.push_back(comp);
  }
  std::shuffle(comps.begin(), comps.end(), random);
  const std::vector<std::string_view> views(comps.begin(), comps.end());
  const auto key = [&](size_t index) {
    PhraseEntry entry{};
    std::memcpy(entry.comp, comps[index].data(), comps[index].size());
    entry.compLen = static_cast<int8_t>(comps[index].size());
    return entry;
  };
  std::vector<size_t> expected(comps.size());
  std::iota(expected.begin(), expected.end(), size_t{0});
  std::stable_sort(expected.begin(), expected.end(), [&](size_t a, size_t b) {
    const PhraseEntry left = key(a);
    const PhraseEntry right = key(b);
    return CompareComp(&left, &right) < 0;
  });
  EXPECT_EQ(InCompOrder(views), expected);
  // Already in order, as callers often have them.
  std::vector<std::string_view> sorted;
  for (const size_t index : expected) sorted.push_back(views[index]);
  std::vector<size_t> identity(sorted.size());
  std::iota(identity.begin(), identity.end(), size_t{0});
  EXPECT_EQ(InCompOrder(sorted), identity);
}

// Changes between random versions of a table.
std::vector<EntryChange> RandomChanges(std::mt19937& random) {
  std::vector<EntryChange> changes;
  for (const std::string& comp : kComps) {
    if (random() % 3 == 0) continue;
    const auto phrase = [&]() -> std::optional<std::string> {
      if (random() % 3 == 0) return std::nullopt;
      return kPhrases[random() % kPhrases.size()];
    };
    EntryChange change{comp, phrase(), phrase()};
    if (change.before != change.after) changes.push_back(change);
  }
  return changes;
}

struct MergeOutcome {
  Contents contents;
  int32_t modified;
  size_t taken;
  std::vector<std::string> conflicts;
  bool complete;
  bool operator==(const MergeOutcome&) const = default;
};

MergeOutcome MergedWith(const Contents& contents, const std::vector<EntryChange>& changes,
                        uint64_t failAt, bool andAfterwards) {
  CPhraseTable table;
  Fill(table, contents);
  allocation::FailNth(failAt, andAfterwards);
  const EntryMerge merge = MergeChanges(table, changes);
  allocation::Disarm();
  MergeOutcome outcome{ContentsOf(table), table.m_modified, merge.taken, {}, merge.complete};
  for (const EntryChange& conflict : merge.conflicts) outcome.conflicts.push_back(conflict.comp);
  return outcome;
}

// A three-way merge in one pass takes, conflicts and marks the table as one change at a time
// does: the first allocation failing sends the merge down that way, so it is the reference.
// Where memory runs out for good, each comp keeps its phrase or has the one the merge gives it.
TEST(MergeChangesInOnePass, AgreesWithOneChangeAtATime) {
  std::mt19937 random(17);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const Contents contents = RandomContents(random, static_cast<int>(random() % 30));
    const std::vector<EntryChange> changes = RandomChanges(random);
    const MergeOutcome onePass = MergedWith(contents, changes, 0, false);
    ASSERT_TRUE(onePass.complete);
    ASSERT_EQ(onePass, MergedWith(contents, changes, 1, false));
    const MergeOutcome starved = MergedWith(contents, changes, 1, true);
    if (starved.complete) {
      ASSERT_EQ(starved, onePass);
      continue;
    }
    CPhraseTable original, merged, partly;
    Fill(original, contents);
    Fill(merged, onePass.contents);
    Fill(partly, starved.contents);
    for (const std::string& comp : kComps) {
      const std::optional<std::string> phrase = PhraseIn(partly, comp);
      ASSERT_TRUE(phrase == PhraseIn(original, comp) || phrase == PhraseIn(merged, comp)) << comp;
    }
  }
}

}  // namespace
