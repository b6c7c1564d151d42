/*
 * Checks how UndoHistory changes a CPhraseTable and takes the changes back, including when memory
 * runs out. Each test builds the history over a table; changes made through the history can be
 * undone, while those made on the table directly only set the scene. The allocation hooks make
 * requests for memory fail between FailNth and Disarm.
 */
#include "ui/undo_history.h"

#include <gtest/gtest.h>

#include <string>

#include "container/allocation.h"

namespace {

using Outcome = UndoHistory::Outcome;

std::string Comps(CPhraseTable& table) {
  std::string comps;
  for (int32_t i = 0; i < table.m_count; ++i) comps += std::string(table.GetAt(i)->comp) + ' ';
  return comps;
}

TEST(UndoHistoryTest, RemoveAllMovesTheEntriesIntoTheHistoryAndBackWithoutACopy) {
  CPhraseTable table;
  UndoHistory history(table);
  std::string comp = "aaaa";
  for (int i = 0; i < 3000; ++i) {  // several blocks
    ASSERT_GE(table.Add(comp.c_str(), "phrase"), 0);
    // Counts up like an odometer: "aaab" follows "aaaa", and in "aaaz" the last letter wraps to
    // 'a' and carries, giving "aaba". The comps are therefore distinct and ascending, so the first
    // and last added sit at 0 and 2999.
    for (size_t k = comp.size(); k-- > 0 && ++comp[k] > 'z';) comp[k] = 'a';
  }
  // Kept to compare addresses later: equal text alone would not rule out a copy.
  const char* firstPhrase = table.GetAt(0)->phrase;
  const char* lastPhrase = table.GetAt(2999)->phrase;

  allocation::FailNth(1, true);  // any allocation would fail, and be counted
  history.RemoveAll();
  EXPECT_EQ(table.m_count, 0);
  EXPECT_EQ(history.Undo().outcome, Outcome::kDone);
  EXPECT_EQ(allocation::Disarm(), 0u) << "neither RemoveAll nor its undo allocates";

  ASSERT_EQ(table.m_count, 3000);
  EXPECT_EQ(table.Verify(), nullptr);
  EXPECT_EQ(table.GetAt(0)->phrase, firstPhrase) << "the same entries, not copies";
  EXPECT_EQ(table.GetAt(2999)->phrase, lastPhrase);
  EXPECT_EQ(history.Redo().outcome, Outcome::kDone);
  EXPECT_EQ(table.m_count, 0);
  // The table and the history's record are destroyed here: each frees what it holds.
}

TEST(UndoHistoryTest, AnUndoThatRunsOutOfMemoryChangesNothingAndCanBeTriedAgain) {
  CPhraseTable table;
  UndoHistory history(table);
  // Added past the history, so the Remove below is its only step and the last Undo finds nothing
  // to do.
  table.Add("ab", "first");
  table.Add("cd", "second");
  history.MarkSaved();
  ASSERT_EQ(history.Remove("ab"), 0);

  allocation::FailNth(1, true);
  const UndoHistory::Step failed = history.Undo();
  // Disarmed before the checks, since Comps builds a string that may need memory itself.
  allocation::Disarm();
  EXPECT_EQ(failed.outcome, Outcome::kFailed);
  EXPECT_EQ(Comps(table), "cd ");
  EXPECT_FALSE(history.IsAtSavedState());

  const UndoHistory::Step step = history.Undo();
  EXPECT_EQ(step.outcome, Outcome::kDone);
  EXPECT_EQ(step.item, 0);
  EXPECT_EQ(Comps(table), "ab cd ");
  EXPECT_EQ(std::string(table.GetAt(0)->phrase), "first");
  EXPECT_TRUE(history.IsAtSavedState());
  EXPECT_EQ(history.Undo().outcome, Outcome::kNothingToDo);
}

TEST(UndoHistoryTest, UndoPutsBackAPhraseTheRulesForTypedTextWouldRefuse) {
  CPhraseTable table;
  UndoHistory history(table);
  table.Add("ab", "x");
  // Set directly on the table, so that Modify has this phrase to record as the old one. The two
  // undos then run backwards: the first brings back "typed", the second "x\ry".
  table.ReplacePhrase(0, "x\ry", 3);  // as the file may hold it: a lone CR
  ASSERT_EQ(history.Modify("ab", "typed"), 0);
  ASSERT_EQ(history.Remove("ab"), 0);
  EXPECT_EQ(history.Undo().outcome, Outcome::kDone);
  EXPECT_EQ(history.Undo().outcome, Outcome::kDone);
  EXPECT_EQ(std::string(table.GetAt(0)->phrase), "x\ry");
  EXPECT_EQ(table.GetAt(0)->phraseLen, 3);
}

// A new history counts as saved without MarkSaved, so any step wrongly recorded here would show in
// both final checks.
TEST(UndoHistoryTest, RefusedChangesAndRemoveAllOfNothingAreNoChanges) {
  CPhraseTable table;
  UndoHistory history(table);
  EXPECT_EQ(history.Add("Bad", "x"), CPhraseTable::kBadComp);
  EXPECT_EQ(history.Remove("absent"), CPhraseTable::kNotFound);
  EXPECT_EQ(history.Modify("absent", "x"), CPhraseTable::kNotFound);
  history.RemoveAll();
  EXPECT_TRUE(history.IsAtSavedState());
  EXPECT_EQ(history.Undo().outcome, Outcome::kNothingToDo);
}

}  // namespace
