#include "cli/table_merge.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "container/allocation.h"
#include "table_contents.h"

namespace cli {
namespace {

using namespace std::string_literals;

// Everything a merge leaves behind that a user or its caller can see.
struct Outcome {
  Contents contents;
  int32_t modified;
  int64_t added, replaced, conflicts, leftOut;
  std::string log;
  std::string summary;
  std::string errors;

  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << outcome.summary << " (modified " << outcome.modified << ")\n"
       << outcome.log << outcome.errors;
}

// What a merge is given: the table's entries, then offers and the records left out or noted
// among them, in their order.
struct Batch {
  Contents table;
  bool preferTheirs = false;
  struct Item {
    enum class Kind { kOffer, kLeaveOut, kNote } kind;
    OfferedEntry offer;
  };
  std::vector<Item> items;
};

std::string ReadAll(FILE* stream) {
  std::string text;
  std::rewind(stream);
  for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) {
    text.push_back(static_cast<char>(c));
  }
  return text;
}

void Fill(CPhraseTable& table, const Contents& entries) {
  for (const auto& [comp, phrase] : entries) {
    ASSERT_GE(table.InsertCopy(comp.c_str(), phrase.data(), static_cast<int32_t>(phrase.size())), 0)
        << comp;
  }
}

// The allocations asked for in the last Merged one's Settle.
uint64_t g_lastAttempts = 0;

// Runs `batch` with the allocations failing as `arm` sets them, after the table is built.
template <typename Arm>
Outcome Merged(const Batch& batch, TableMerge::Insertion insertion, Arm arm) {
  CPhraseTable table;
  Fill(table, batch.table);
  table.m_modified = 0;
  FILE* err = std::tmpfile();
  const FileText text(TextEncoding::kUtf8);
  Outcome outcome;
  {
    TableMerge merge(&table, text, batch.preferTheirs, {stdout, err}, insertion);
    for (const Batch::Item& item : batch.items) {
      switch (item.kind) {
        case Batch::Item::Kind::kOffer:
          merge.Offer(item.offer);
          break;
        case Batch::Item::Kind::kLeaveOut:
          merge.LeaveOut(item.offer.source, item.offer.comp, "a reason of the caller's");
          break;
        case Batch::Item::Kind::kNote:
          merge.Note(item.offer.source, "a note");
          break;
      }
    }
    arm();
    merge.Settle();
    g_lastAttempts = allocation::Disarm();
    outcome = {{},
               table.m_modified,
               merge.Added(),
               merge.Replaced(),
               merge.Conflicts(),
               merge.LeftOut(),
               merge.Log(),
               merge.Summary(),
               ReadAll(err)};
  }
  std::fclose(err);
  EXPECT_EQ(table.Verify(), nullptr);
  outcome.contents = ContentsOf(table);
  return outcome;
}

Outcome Merged(const Batch& batch, TableMerge::Insertion insertion) {
  return Merged(batch, insertion, [] {});
}

// Random batches over a few comps, so that offers repeat comps of the table and of one another:
// comps and phrases the table refuses, comps the table holds although typed input may not
// (".dot") and phrases only a file can give ("a\rb"), records of several inputs and offers
// that belong to no input.
Batch RandomBatch(std::mt19937& random, int generated) {
  const std::vector<std::string> comps = {
      "a", "b", "ab", "abc", "ba", "zz", "q", ".dot", "Cap", "", "x\0y"s, "abcdefghijklmnopqrstu"};
  const std::vector<std::string> phrases = {
      "p1",   "p2",    "p3",           "\xE4\xB8\xAD", "",
      "a\rb", " lead", "nul\0inside"s, "a\nb",         std::string(1001, 'x')};
  const auto pick = [&](const std::vector<std::string>& from, size_t common) {
    // The first `common` of each list are the usual ones.
    const size_t size = random() % 4 == 0 ? from.size() : common;
    return from[random() % size];
  };
  const auto randomComp = [&] {
    if (generated > 0 && random() % 2 == 0) {
      return GeneratedComp(static_cast<int>(random() % (generated + generated / 20 + 1)));
    }
    return pick(comps, 7);
  };
  Batch batch;
  batch.preferTheirs = random() % 2 == 0;
  for (int i = 0; i < generated; ++i) batch.table.push_back({GeneratedComp(i), GeneratedPhrase(i)});
  for (int i = 0, count = static_cast<int>(random() % 8); i < count; ++i) {
    const std::string comp = pick(comps, 8);
    const std::string phrase = pick(phrases, 6);
    if (!comp.empty() && comp.size() <= 20 && comp.find('\0') == std::string::npos &&
        comp.find('C') == std::string::npos && phrase.find('\0') == std::string::npos) {
      bool present = false;
      for (const auto& entry : batch.table) present = present || entry.first == comp;
      if (!present) batch.table.push_back({comp, phrase});
    }
  }
  const bool imported = random() % 2 == 0;
  int32_t input = 0;
  int64_t line = 0;
  for (int i = 0, count = static_cast<int>(random() % 60); i < count; ++i) {
    Batch::Item item{Batch::Item::Kind::kOffer, {}};
    const uint32_t roll = random() % 20;
    if (roll == 0) item.kind = Batch::Item::Kind::kLeaveOut;
    if (roll == 1) item.kind = Batch::Item::Kind::kNote;
    OfferedEntry& offer = item.offer;
    offer.comp = randomComp();
    offer.phrase = pick(phrases, 4);
    if (random() % 15 == 0) offer.refusal = "not in the file's encoding";
    if (imported) {
      if (random() % 10 == 0) ++input;
      offer.input = input;
      offer.line = ++line;
    }
    offer.source = "in" + std::to_string(input) + ":" + std::to_string(line);
    batch.items.push_back(item);
  }
  return batch;
}

// Settled in one pass, a batch comes out as it does with one Add or Modify per offer in their
// order: the table, its modified flag, the counts, the log and the messages, which one of a
// comp's offers wins and in which order the conflicts are told.
TEST(TableMergeInOnePass, AgreesWithOneInsertionPerOffer) {
  std::mt19937 random(20261225);
  for (int round = 0; round < 600; ++round) {
    // Small tables, and one of a few blocks, against which a few offers go in one by one.
    const int generated = round % 3 == 0 ? 2600 : static_cast<int>(random() % 40);
    const Batch batch = RandomBatch(random, generated);
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(Merged(batch, TableMerge::Insertion::kOnePass),
              Merged(batch, TableMerge::Insertion::kEachRecord));
  }
}

// Where memory runs out during the pass, the table is as it was and the offers go in one at a
// time: with the memory back, as if no allocation had failed; with none at all, each change
// left out for want of memory and the table unchanged.
TEST(TableMergeInOnePass, MemoryRunningOutLeavesTheOutcomeOfOneInsertionPerOffer) {
  std::mt19937 random(7);
  int failuresMet = 0;
  for (int round = 0; round < 40; ++round) {
    // Below 250 entries every batch goes into the table in one pass.
    const Batch batch = RandomBatch(random, static_cast<int>(random() % 240));
    const Outcome clean = Merged(batch, TableMerge::Insertion::kEachRecord);
    const Outcome starved =
        Merged(batch, TableMerge::Insertion::kEachRecord, [] { allocation::FailNth(1, true); });
    Merged(batch, TableMerge::Insertion::kOnePass, [] { allocation::FailNth(0); });
    const uint64_t attempts = g_lastAttempts;
    for (uint64_t n = 1; n <= attempts + 1; ++n) {
      for (const bool andAfterwards : {false, true}) {
        SCOPED_TRACE("round " + std::to_string(round) + ", allocation " + std::to_string(n) +
                     (andAfterwards ? " and later ones" : ""));
        const Outcome outcome = Merged(batch, TableMerge::Insertion::kOnePass,
                                       [&] { allocation::FailNth(n, andAfterwards); });
        ASSERT_EQ(outcome, andAfterwards && n <= attempts ? starved : clean);
        failuresMet += n <= attempts;
      }
    }
  }
  EXPECT_GT(failuresMet, 100);
}

}  // namespace
}  // namespace cli
