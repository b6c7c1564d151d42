#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "phrases/phrase_table.h"

// Many changes to a table at once, at the cost of one pass over it. One insertion each moves
// half a block and, every few hundred insertions into a large table, compacts all of it: some
// hundred kilobytes a change at a million entries, where one pass that builds the blocks afresh
// costs about as much as reading the table once.

// The indexes of `comps` in comp order, CompareComp's (bytes as signed chars, a proper prefix
// first), equal comps in their order in `comps`.
std::vector<size_t> InCompOrder(std::span<const std::string_view> comps);

// The phrase of each of `comps` in `table` (as FindStored finds it), or none where no entry
// has that comp; the views point into the table's phrases and stay valid until it changes.
// The comps are looked up in comp order, in one walk along the table when they are many.
std::vector<std::optional<std::string_view>> PhrasesOf(CPhraseTable& table,
                                                       std::span<const std::string_view> comps);

// What one comp is to hold: `phrase`, its exact bytes, or no entry at all for none.
struct EntryPut {
  std::string_view comp;
  std::optional<std::string_view> phrase;
};

// Makes every put at once, as InsertCopy, ReplacePhrase or Remove would make each in turn: a
// comp put twice ends as its later put says, and m_modified is set when a put changed the
// table (removing an absent comp changes nothing). The table's blocks are built afresh, the
// phrases copied in comp order.
//
// False, with the table exactly as it was, when the one pass is not to be had: memory ran out,
// a comp is no comp the table can hold (over kMaxCompLen bytes, or holding a NUL), or the puts
// are so few against the table's size that one insertion each costs less than the pass. The
// caller then makes the changes one at a time.
bool PutInOnePass(CPhraseTable& table, std::span<const EntryPut> puts);
