#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "phrases/phrase_table.h"

// Changes to phrase tables, one comp at a time, and merging them into another version of the
// table: what the editor's Merge and a three-way merge of phrase files both do.

// What became of one comp between two versions of a table: its phrase before and after, the
// exact bytes, none where the comp was absent.
struct EntryChange {
  std::string comp;
  std::optional<std::string> before;
  std::optional<std::string> after;
};

// The changes that lead from `from` to `to`, one a comp, in comp order: one pass over both.
std::vector<EntryChange> ChangesBetween(CPhraseTable& from, CPhraseTable& to);

struct EntryMerge {
  size_t taken = 0;                    // changes put into the table
  std::vector<EntryChange> conflicts;  // changes to comps the table holds otherwise
  bool complete = true;                // false when memory ran out: the table is partly merged
};
// Puts each of `changes` (a comp at most once) into `table` where the table holds the comp as
// the change found it; where it already holds what the change makes, nothing is to do. The
// rest, comps changed otherwise in the table, are the conflicts, and keep the table's entry.
// Many changes go in in one pass over the table; when memory runs out for that, they go in
// one at a time, in their order, and the merge stops at the first that finds no memory, with
// the conflicts met before it.
EntryMerge MergeChanges(CPhraseTable& table, std::span<const EntryChange> changes);
// Makes each comp of `changes` hold its phrase after the change in `table`, or removes it
// where the change removed it, in one pass when there are many. False when memory ran out, and then
// `table` is partly changed.
bool TakeChanges(CPhraseTable& table, std::span<const EntryChange> changes);
