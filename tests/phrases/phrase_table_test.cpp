/*
 * Checks the operations of CPhraseTable on entries in memory: order, returned indices, ownership
 * of phrases, the m_modified flag and what remains when memory runs out. The entries lie in linked
 * blocks sorted by comp, and a cursor remembers the block used last, so lookups move it. Add,
 * Modify and Remove return the entry's index, or a negative code: -1 for an absent comp or one
 * that Add finds present, -2 for a bad comp, -3 for a bad phrase or no memory. Allocation counts
 * and a FreeCounter set up just before the tested call show which copies were made and released.
 */
#include "phrases/phrase_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "container/allocation.h"
#include "container/block_array.h"
#include "free_counter.h"
#include "table_contents.h"
#include "tests/named_case.h"

namespace {

using Operation = std::function<int32_t(CPhraseTable&)>;

// A table whose entries fill more than one block, so that lookups move the cursor.
class PhraseTableTest : public testing::Test {
 protected:
  static constexpr int kEntries = 1200;

  void SetUp() override {
    AddGenerated(m_table, kEntries);
    // The Adds have set the flag. Clearing it here lets a test see whether its own operation sets
    // it again.
    m_table.m_modified = 0;
  }

  CPhraseTable m_table;
};

TEST(PhraseTableOrder, KeepsCompOrderWhateverTheOrderOfAdding) {
  std::vector<std::string> comps = {"a-b", "a.b", "aab", "ab", "abc", ""};
  // next_permutation stops after the last order in sorting sequence, so it has to start from the
  // first to visit all 6! = 720 orders.
  std::sort(comps.begin(), comps.end());
  do {
    CPhraseTable table;
    for (const std::string& comp : comps) ASSERT_GE(table.Add(comp.c_str(), "x"), 0);
    // The order is that of the byte values: "-" comes before ".", both come before the letters,
    // and a prefix such as "ab" comes before "abc".
    const Contents expected = {{"", "x"},    {"a-b", "x"}, {"a.b", "x"},
                               {"aab", "x"}, {"ab", "x"},  {"abc", "x"}};
    ASSERT_EQ(ContentsOf(table), expected);
    ASSERT_EQ(table.Verify(), nullptr);
  } while (std::next_permutation(comps.begin(), comps.end()));
}

// The index holds only until the next change. "ab" goes in front of "abc" and moves it to 1, and
// "abd" then lands at 2. Remove returns 0, the place where "ab" stood, and "abd" moves down to 1.
TEST(PhraseTableOrder, AddReturnsTheIndexWhereTheEntryStands) {
  CPhraseTable table;
  EXPECT_EQ(table.Add("abc", "1"), 0) << "into the empty table";
  EXPECT_EQ(table.Add("ab", "2"), 0) << "a prefix sorts first";
  EXPECT_EQ(table.Add("abd", "3"), 2);
  EXPECT_EQ(table.Find("abc"), 1);
  EXPECT_EQ(table.Remove("ab"), 0);
  EXPECT_EQ(table.Find("abd"), 1);
  EXPECT_EQ(table.Modify("abd", "4"), 1);
}

TEST(PhraseTableOrder, StoresEmptyPhrasesAsOneByte) {
  CPhraseTable table;
  ASSERT_EQ(table.Add("abc", ""), 0);
  const PhraseEntry* entry = table.GetAt(0);
  EXPECT_EQ(entry->phraseLen, 0);
  // An empty phrase is still an allocated string holding only its NUL, so readers may use the
  // pointer without asking for null.
  EXPECT_EQ(entry->phrase[0], '\0');
  ASSERT_EQ(table.Modify("abc", "x"), 0);
  ASSERT_EQ(table.Modify("abc", ""), 0);
  EXPECT_EQ(ContentsOf(table), (Contents{{"abc", ""}}));
}

TEST_F(PhraseTableTest, AddStoresAPrivateCopyOfThePhrase) {
  char phrase[] = "typed text";
  allocation::Disarm();
  FreeCounter frees;
  const int32_t index = m_table.Add("zzzz", phrase);
  EXPECT_EQ(allocation::Disarm(), 1u) << "one copy, the block has room";
  EXPECT_EQ(frees.count(), 0u);
  // "zzzz" sorts behind the generated comps, whose indices run from 0 to kEntries - 1.
  ASSERT_EQ(index, kEntries);
  // Overwriting the caller's buffer would show through if the table had kept the pointer instead
  // of a copy.
  std::strcpy(phrase, "changed");
  EXPECT_EQ(std::string(m_table.GetAt(index)->phrase), "typed text");
  EXPECT_NE(m_table.GetAt(index)->phrase, phrase);
}

TEST_F(PhraseTableTest, AddAfterTheLastCompAppendsAndMovesTheCursorThere) {
  // Puts the cursor on the first block, so that its move to the last one can be seen.
  m_table.GetAt(0);
  EXPECT_EQ(m_table.Add("zzzz", "x"), kEntries);
  EXPECT_EQ(m_table.m_cursorBlock, m_table.m_lastBlock);
  // m_cursorStart is the index of the first entry in the cursor's block. The table now holds
  // kEntries + 1 entries, and those in the last block are taken off that: with 177 of them there
  // the start would be 1201 - 177 = 1024.
  EXPECT_EQ(m_table.m_cursorStart, kEntries + 1 - static_cast<int32_t>(m_table.m_lastBlock->used));
  EXPECT_EQ(m_table.Add("zzzz", "y"), CPhraseTable::kNotFound);
  EXPECT_EQ(m_table.Verify(), nullptr);
}

TEST_F(PhraseTableTest, AddOfAPresentCompFreesItsCopyAndChangesNothing) {
  const Contents before = ContentsOf(m_table);
  const char* stored = m_table.GetAt(7)->phrase;
  allocation::Disarm();
  FreeCounter frees;
  // Add makes its copy before it learns that the comp is present, hence one allocation and one
  // free. The code is -1, the same as for an absent comp elsewhere.
  EXPECT_EQ(m_table.Add(GeneratedComp(7).c_str(), "other"), CPhraseTable::kNotFound);
  EXPECT_EQ(allocation::Disarm(), 1u);
  EXPECT_EQ(frees.count(), 1u);
  EXPECT_FALSE(frees.Freed(stored));
  EXPECT_EQ(m_table.GetAt(7)->phrase, stored);
  EXPECT_EQ(ContentsOf(m_table), before);
  EXPECT_EQ(m_table.m_modified, 0);
}

TEST_F(PhraseTableTest, RemoveFreesTheStoredPhrase) {
  // The address is noted before the Remove, because the entry that holds it is gone afterwards.
  // Freed is asked about the address only; the memory itself is not read again.
  const char* stored = m_table.GetAt(600)->phrase;
  FreeCounter frees;
  EXPECT_EQ(m_table.Remove(GeneratedComp(600).c_str()), 600);
  EXPECT_EQ(frees.count(), 1u);
  EXPECT_TRUE(frees.Freed(stored));
  EXPECT_EQ(m_table.m_count, kEntries - 1);
  EXPECT_EQ(m_table.Find(GeneratedComp(600).c_str()), CPhraseTable::kNotFound);
  EXPECT_EQ(m_table.Verify(), nullptr);
}

TEST_F(PhraseTableTest, ModifyReplacesThePhraseAndFreesTheOldOne) {
  const char* stored = m_table.GetAt(42)->phrase;
  allocation::Disarm();
  FreeCounter frees;
  EXPECT_EQ(m_table.Modify(GeneratedComp(42).c_str(), "new phrase"), 42);
  EXPECT_EQ(allocation::Disarm(), 1u);
  EXPECT_EQ(frees.count(), 1u);
  EXPECT_TRUE(frees.Freed(stored));
  // Fetched again after the Modify, to see the new pointer and length while the comp is unchanged.
  // "new phrase" has 10 bytes, and the NUL is not counted.
  const PhraseEntry* entry = m_table.GetAt(42);
  EXPECT_EQ(std::string(entry->phrase), "new phrase");
  EXPECT_EQ(entry->phraseLen, 10);
  EXPECT_EQ(std::string(entry->comp), GeneratedComp(42));
}

TEST_F(PhraseTableTest, RemoveAllFreesEveryPhraseAndEveryBlock) {
  FreeCounter frees;
  m_table.RemoveAll();
  // One free for each phrase. That the blocks are gone too shows in m_firstBlock being null.
  EXPECT_EQ(frees.count(), static_cast<size_t>(kEntries));
  EXPECT_EQ(m_table.m_count, 0);
  EXPECT_EQ(m_table.m_firstBlock, nullptr);
  EXPECT_EQ(m_table.Verify(), nullptr);
  EXPECT_EQ(m_table.m_modified, 1);
  EXPECT_EQ(m_table.Add("abc", "x"), 0) << "a new first block";
}

TEST(PhraseTableLifetime, DestructorFreesEveryPhrase) {
  // Declared outside the inner block, so it is still counting when the table's destructor runs at
  // the end of that block.
  FreeCounter frees;
  {
    CPhraseTable table;
    AddGenerated(table, 700);
    ASSERT_EQ(frees.count(), 0u);
  }
  EXPECT_EQ(frees.count(), 700u);
}

TEST(PhraseTableLifetime, RemovingTheLastEntryLeavesNoBlock) {
  CPhraseTable table;
  ASSERT_EQ(table.Add("abc", "x"), 0);
  EXPECT_EQ(table.Remove("abc"), 0);
  EXPECT_EQ(table.m_firstBlock, nullptr);
  // Without a block there is nothing the cursor could stand on, and -1 marks that state.
  EXPECT_EQ(table.m_cursorStart, -1);
}

struct RefusedCase : NamedCase {
  Operation operation;
  int32_t result;
};

class RefusedInput : public PhraseTableTest, public testing::WithParamInterface<RefusedCase> {};

// Refused input allocates nothing, frees nothing and leaves the table, its cursor and
// m_modified as they were; a comp that is absent moves only the cursor.
TEST_P(RefusedInput, ChangesNothing) {
  m_table.GetAt(3);
  const Contents before = ContentsOf(m_table);
  // ContentsOf walks through the table and takes the cursor along, so the cursor is put back
  // before its block is noted.
  m_table.GetAt(3);
  const auto* cursorBlock = m_table.m_cursorBlock;
  allocation::Disarm();
  FreeCounter frees;
  EXPECT_EQ(GetParam().operation(m_table), GetParam().result);
  EXPECT_EQ(allocation::Disarm(), 0u);
  EXPECT_EQ(frees.count(), 0u);
  EXPECT_EQ(m_table.m_modified, 0);
  // A result of -1 means that the input may have gone as far as a search, which is allowed to move
  // the cursor. For -2 and -3 the rules decide first, and the cursor must not have moved.
  if (GetParam().result != CPhraseTable::kNotFound) {
    EXPECT_EQ(m_table.m_cursorBlock, cursorBlock) << "refused before any lookup";
  }
  EXPECT_EQ(ContentsOf(m_table), before);
}

const std::string kLongPhrase(1001, 'x');
const std::string kComp21(21, 'a');

int32_t AddOf(CPhraseTable& table, const std::string& comp, const std::string& phrase) {
  return table.Add(comp.c_str(), phrase.c_str());
}

int32_t ModifyOf(CPhraseTable& table, const std::string& comp, const std::string& phrase) {
  return table.Modify(comp.c_str(), phrase.c_str());
}

// The comp is judged before the phrase, so input with both wrong gives -2. The phrase is judged
// before the lookup, so a present comp with a Ctrl-Z phrase gives -3 and not -1. Find and Remove
// have only -1 to report, even for text that could never be a comp. RemoveLongerThanAComp puts 21
// letters behind a comp that is present: a comparison of the first bytes alone would wrongly
// remove that entry.
INSTANTIATE_TEST_SUITE_P(
    Keyed, RefusedInput,
    testing::Values(
        RefusedCase{"AddLeadingDot", [](auto& t) { return AddOf(t, ".ab", "x"); }, -2},
        RefusedCase{"AddLeadingDigit", [](auto& t) { return AddOf(t, "9ab", "x"); }, -2},
        RefusedCase{"AddDigitInside", [](auto& t) { return AddOf(t, "a9b", "x"); }, -2},
        RefusedCase{"AddCapital", [](auto& t) { return AddOf(t, "Abc", "x"); }, -2},
        RefusedCase{"AddComp21", [](auto& t) { return AddOf(t, kComp21, "x"); }, -2},
        RefusedCase{"AddPhrase1001", [](auto& t) { return AddOf(t, "new", kLongPhrase); }, -3},
        RefusedCase{"AddBothInvalid", [](auto& t) { return AddOf(t, "A", kLongPhrase); }, -2},
        RefusedCase{"AddLineFeed", [](auto& t) { return AddOf(t, "new", "x\nevil = injected"); },
                    -3},
        RefusedCase{"AddCarriageReturn", [](auto& t) { return AddOf(t, "new", "x\ry"); }, -3},
        RefusedCase{"AddCtrlZ", [](auto& t) { return AddOf(t, "new", "x\x1ay"); }, -3},
        RefusedCase{"AddPresentCompWithCtrlZ",
                    [](auto& t) { return AddOf(t, GeneratedComp(5), "\x1a"); }, -3},
        RefusedCase{"ModifyLineFeed", [](auto& t) { return ModifyOf(t, GeneratedComp(5), "x\n"); },
                    -3},
        RefusedCase{"ModifyCarriageReturn",
                    [](auto& t) { return ModifyOf(t, GeneratedComp(5), "\rx"); }, -3},
        RefusedCase{"ModifyCtrlZ", [](auto& t) { return ModifyOf(t, GeneratedComp(5), "x\x1a"); },
                    -3},
        RefusedCase{"AddLeadingBlanks", [](auto& t) { return AddOf(t, "new", "  two leading"); },
                    -3},
        RefusedCase{"ModifyLeadingTab",
                    [](auto& t) { return ModifyOf(t, GeneratedComp(5), "\tx"); }, -3},
        RefusedCase{"ModifyBadComp", [](auto& t) { return ModifyOf(t, "aa9", "x"); }, -2},
        RefusedCase{"ModifyPhrase1001",
                    [](auto& t) { return ModifyOf(t, GeneratedComp(5), kLongPhrase); }, -3},
        RefusedCase{"ModifyBothInvalid", [](auto& t) { return ModifyOf(t, ".a", kLongPhrase); },
                    -2},
        RefusedCase{"ModifyAbsent", [](auto& t) { return ModifyOf(t, "zzzz", "x"); }, -1},
        RefusedCase{"RemoveAbsent", [](auto& t) { return t.Remove("zzzz"); }, -1},
        RefusedCase{"RemoveBreaksTheRules", [](auto& t) { return t.Remove("AAAA"); }, -1},
        RefusedCase{"RemoveLongerThanAComp",
                    [](auto& t) { return t.Remove((GeneratedComp(9) + kComp21).c_str()); }, -1},
        RefusedCase{"FindAbsent", [](auto& t) { return t.Find("zzzz"); }, -1},
        RefusedCase{"FindBadComp", [](auto& t) { return t.Find("AAAA"); }, -1}),
    CaseName());

TEST(PhraseTableEmpty, LookupsFindNothing) {
  CPhraseTable table;
  allocation::Disarm();
  EXPECT_EQ(table.Remove("abc"), -1);
  EXPECT_EQ(table.Modify("abc", "x"), -1);
  EXPECT_EQ(table.Find("abc"), -1);
  EXPECT_EQ(table.Modify(".abc", "x"), -2) << "the rules come before the table is looked at";
  EXPECT_EQ(allocation::Disarm(), 0u);
  EXPECT_EQ(table.m_modified, 0);
}

struct ModifiedCase : NamedCase {
  Operation operation;
  int32_t result;
  int32_t modified;
};

class ModifiedFlag : public testing::TestWithParam<ModifiedCase> {};

TEST_P(ModifiedFlag, IsSetByEveryChangeAndOnlyByChanges) {
  CPhraseTable table;
  ASSERT_EQ(table.Add("abc", "1"), 0);
  ASSERT_EQ(table.Add("abd", "2"), 1);
  // The two Adds above have set the flag, and without this reset the cases expecting 0 could not
  // pass.
  table.m_modified = 0;
  EXPECT_EQ(GetParam().operation(table), GetParam().result);
  EXPECT_EQ(table.m_modified, GetParam().modified);
}

// The table holds "abc" at 0 and "abd" at 1, so "abe" is added at 2. RemoveAll returns nothing, so
// its cases return m_count instead. It sets the flag even when the table was empty already, as the
// last case shows by clearing the flag between two calls.
INSTANTIATE_TEST_SUITE_P(
    Keyed, ModifiedFlag,
    testing::Values(
        ModifiedCase{"AddNew", [](auto& t) { return t.Add("abe", "3"); }, 2, 1},
        ModifiedCase{"AddPresent", [](auto& t) { return t.Add("abc", "3"); }, -1, 0},
        ModifiedCase{"AddInvalid", [](auto& t) { return t.Add("ABC", "3"); }, -2, 0},
        ModifiedCase{"RemovePresent", [](auto& t) { return t.Remove("abd"); }, 1, 1},
        ModifiedCase{"RemoveAbsent", [](auto& t) { return t.Remove("abe"); }, -1, 0},
        ModifiedCase{"ModifyPresent", [](auto& t) { return t.Modify("abc", "3"); }, 0, 1},
        ModifiedCase{"ModifyAbsent", [](auto& t) { return t.Modify("abe", "3"); }, -1, 0},
        ModifiedCase{"ModifyInvalid", [](auto& t) { return t.Modify("abc", kLongPhrase.c_str()); },
                     -3, 0},
        ModifiedCase{"Find", [](auto& t) { return t.Find("abc"); }, 0, 0},
        ModifiedCase{"RemoveAll",
                     [](auto& t) {
                       t.RemoveAll();
                       return t.m_count;
                     },
                     0, 1},
        ModifiedCase{"RemoveAllOnAnEmptyTable",
                     [](auto& t) {
                       t.RemoveAll();
                       t.m_modified = 0;
                       t.RemoveAll();
                       return t.m_count;
                     },
                     0, 1}),
    CaseName());

// A comp that only the file can bring in: Remove takes any text, Find and Modify apply the
// rule for typed comps.
TEST(PhraseTableFileComps, LeadingDotIsRemovableButNotFoundOrModified) {
  // ParseLine and InsertSorted do not apply the rule for typed comps, which is how ".abc" gets in.
  // Find reports the refusal as -1 and Modify as -2, while Remove compares the text alone and
  // finds the entry.
  CPhraseTable table;
  PhraseEntry entry{};
  ASSERT_EQ(CPhraseTable::ParseLine(".abc = x", &entry), 1);
  // When InsertSorted succeeds the table owns the phrase, so the test does not free it.
  ASSERT_EQ(table.InsertSorted(entry), 0);
  EXPECT_EQ(table.Find(".abc"), -1);
  EXPECT_EQ(table.Modify(".abc", "y"), -2);
  EXPECT_EQ(table.Remove(".abc"), 0);
  EXPECT_EQ(table.m_count, 0);
}

TEST(PhraseTableFileComps, InsertSortedLeavesAPresentCompsEntryWithTheCaller) {
  CPhraseTable table;
  ASSERT_EQ(table.Add("abc", "first"), 0);
  PhraseEntry entry{};
  ASSERT_EQ(CPhraseTable::ParseLine("abc = second", &entry), 1);
  table.m_modified = 0;
  FreeCounter frees;
  EXPECT_EQ(table.InsertSorted(entry), CPhraseTable::kNotFound);
  EXPECT_EQ(frees.count(), 0u) << "the caller still owns the phrase";
  EXPECT_EQ(table.m_modified, 0);
  // After kNotFound the phrase still belongs to whoever called InsertSorted. Without this free it
  // would leak, and after a successful insert the same call would free memory the table uses.
  std::free(entry.phrase);
  EXPECT_EQ(ContentsOf(table), (Contents{{"abc", "first"}}));
}

// Running out of memory at any allocation of an Add leaves the table as it was and reports
// the input as not taken (-3): never -1, which would offer to modify an absent entry, and
// never an index.
struct ExhaustionCase : NamedCase {
  int entries;      // 0: the first block must be made; a block's worth: the full block must split
  int allocations;  // how many an Add makes there
};

class AddWithoutMemory : public testing::TestWithParam<ExhaustionCase> {};

TEST_P(AddWithoutMemory, ChangesNothingAndLeaksNothing) {
  CPhraseTable table;
  AddGenerated(table, GetParam().entries);
  // The added "a" makes a comp that sorts directly behind the middle entry. The insertion
  // therefore falls inside the full block and forces a split, where a comp at the end could simply
  // be appended.
  const std::string comp = GeneratedComp(GetParam().entries / 2) + "a";
  table.m_modified = 0;
  const Contents before = ContentsOf(table);
  for (int failing = 1; failing <= GetParam().allocations; ++failing) {
    SCOPED_TRACE("allocation " + std::to_string(failing) + " fails");
    allocation::FailNth(static_cast<uint64_t>(failing));
    FreeCounter frees;
    EXPECT_EQ(table.Add(comp.c_str(), "x"), CPhraseTable::kNoMemory);
    // The count equals the number of the failed allocation, so Add gave up there and did not try
    // another. It also shows that FailNth starts a new count in each round.
    EXPECT_EQ(allocation::Disarm(), static_cast<uint64_t>(failing));
    // The phrase copy is the first allocation. If that one fails there is nothing to release, and
    // if a later one fails the copy must be freed exactly once.
    EXPECT_EQ(frees.count(), failing == 1 ? 0u : 1u) << "the copy is freed once made";
    EXPECT_EQ(ContentsOf(table), before);
    EXPECT_EQ(table.m_modified, 0);
    EXPECT_EQ(table.Verify(), nullptr);
  }
  // Resets the count, so that the Add below is measured alone. Its total confirms that the loop
  // has failed each allocation an Add makes here.
  allocation::Disarm();
  EXPECT_GE(table.Add(comp.c_str(), "x"), 0);
  EXPECT_EQ(allocation::Disarm(), static_cast<uint64_t>(GetParam().allocations));
}

// kBlockCapacity entries fill the first block exactly, so one more no longer fits.
INSTANTIATE_TEST_SUITE_P(Memory, AddWithoutMemory,
                         testing::Values(ExhaustionCase{"IntoTheEmptyTable", 0, 3},
                                         ExhaustionCase{"IntoAFullBlock", kBlockCapacity, 3}),
                         CaseName());

// Modify makes the new copy before it lets go of the old phrase. When the copy fails nothing has
// been freed, and the entry still points to "old". The reverse order would leave an entry without
// a phrase.
TEST(ModifyWithoutMemory, KeepsTheOldPhrase) {
  CPhraseTable table;
  ASSERT_EQ(table.Add("abc", "old"), 0);
  table.m_modified = 0;
  allocation::FailNth(1);
  FreeCounter frees;
  EXPECT_EQ(table.Modify("abc", "new"), CPhraseTable::kNoMemory);
  allocation::Disarm();
  EXPECT_EQ(frees.count(), 0u);
  EXPECT_EQ(ContentsOf(table), (Contents{{"abc", "old"}}));
  EXPECT_EQ(table.m_modified, 0);
}

}  // namespace
