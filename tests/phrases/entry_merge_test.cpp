#include "phrases/entry_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table_contents.h"

namespace {

// A table holding `entries` as they are, without the rules for typed text.
void Fill(CPhraseTable& table, const Contents& entries) {
  for (const auto& [comp, phrase] : entries) {
    ASSERT_GE(table.InsertCopy(comp.c_str(), phrase.data(), static_cast<int32_t>(phrase.size())),
              0);
  }
}

struct ThreeWayCase {
  const char* name;
  Contents base;
  Contents ours;
  Contents theirs;
  Contents merged;                     // ours after their changes
  std::vector<std::string> conflicts;  // comps
};

void PrintTo(const ThreeWayCase& c, std::ostream* out) {
  *out << c.name;
}

class ThreeWayMerge : public testing::TestWithParam<ThreeWayCase> {};

// Their changes since the base go into ours where ours left the comp as the base had it.
TEST_P(ThreeWayMerge, TakesTheirChangesAndKeepsOursWhereBothChangedAComp) {
  const ThreeWayCase& c = GetParam();
  CPhraseTable base, ours, theirs;
  Fill(base, c.base);
  Fill(ours, c.ours);
  Fill(theirs, c.theirs);
  const EntryMerge merge = MergeChanges(ours, ChangesBetween(base, theirs));
  ASSERT_TRUE(merge.complete);
  EXPECT_EQ(ContentsOf(ours), c.merged);
  std::vector<std::string> conflicts;
  for (const EntryChange& conflict : merge.conflicts) conflicts.push_back(conflict.comp);
  EXPECT_EQ(conflicts, c.conflicts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThreeWayMerge,
    testing::Values(
        ThreeWayCase{"TheirAddModifyAndDelete",
                     {{"a", "1"}, {"b", "2"}, {"c", "3"}},
                     {{"a", "1"}, {"b", "2"}, {"c", "3"}},
                     {{"a", "1+"}, {"c", "3"}, {"d", "4"}},
                     {{"a", "1+"}, {"c", "3"}, {"d", "4"}},
                     {}},
        ThreeWayCase{"BothSidesChangeOtherComps",
                     {{"a", "1"}, {"b", "2"}, {"c", "3"}},
                     {{"b", "2"}, {"c", "ours"}, {"e", "5"}},
                     {{"a", "1"}, {"b", "theirs"}, {"c", "3"}, {"d", "4"}},
                     {{"b", "theirs"}, {"c", "ours"}, {"d", "4"}, {"e", "5"}},
                     {}},
        ThreeWayCase{"TheSameChangeOnBothSidesIsNoConflict",
                     {{"a", "1"}, {"b", "2"}},
                     {{"a", "same"}, {"c", "new"}},
                     {{"a", "same"}, {"c", "new"}},
                     {{"a", "same"}, {"c", "new"}},
                     {}},
        // Modified on both sides, removed on one and modified on the other, added on both.
        ThreeWayCase{"DifferentChangesToOneCompAreConflictsThatKeepOurs",
                     {{"a", "1"}, {"b", "2"}, {"c", "3"}},
                     {{"a", "ours"}, {"c", "3+"}, {"d", "ours"}},
                     {{"a", "theirs"}, {"b", "2+"}, {"d", "theirs"}},
                     {{"a", "ours"}, {"c", "3+"}, {"d", "ours"}},
                     {"a", "b", "c", "d"}},
        // Comps the typed-comp rule refuses and phrases no typed text could give are entries
        // all the same.
        ThreeWayCase{"FileOnlyCompsAndPhrasesMergeAsTheyAre",
                     {{".dot", "a\rb"}, {"x", "\xFF\xFE"}},
                     {{".dot", "a\rb"}, {"x", "\xFF\xFE"}},
                     {{"x", "\xFF\xFE "}},
                     {{"x", "\xFF\xFE "}},
                     {}},
        ThreeWayCase{
            "NoBase", {}, {{"a", "1"}}, {{"a", "2"}, {"b", "3"}}, {{"a", "1"}, {"b", "3"}}, {"a"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The changes between two tables come one a comp, in comp order, only where they differ.
TEST(ChangesBetween, GivesEachDifferingCompOnceInCompOrder) {
  CPhraseTable from, to;
  Fill(from, {{"a", "1"}, {"ab", "2"}, {"b", "3"}, {"c", "4"}});
  Fill(to, {{"a", "1"}, {"a-", "new"}, {"b", "3!"}, {"c", "4"}, {"ca", "5"}});
  const std::vector<EntryChange> changes = ChangesBetween(from, to);
  ASSERT_EQ(changes.size(), 4u);
  const auto expect = [&](size_t index, const char* comp, std::optional<std::string> before,
                          std::optional<std::string> after) {
    EXPECT_EQ(changes[index].comp, comp);
    EXPECT_EQ(changes[index].before, before) << comp;
    EXPECT_EQ(changes[index].after, after) << comp;
  };
  expect(0, "a-", std::nullopt, "new");
  expect(1, "ab", "2", std::nullopt);
  expect(2, "b", "3", "3!");
  expect(3, "ca", std::nullopt, "5");
}

}  // namespace
