#include "phrases/entry_merge.h"

#include "phrases/entry_bytes.h"

namespace {

// Makes `comp`'s entry in `table` hold `phrase` exactly, or removes it for none.
bool Put(CPhraseTable& table, const std::string& comp, const std::optional<std::string>& phrase) {
  const char* key = comp.c_str();
  const int32_t item = table.FindStored(key);
  if (!phrase) {
    if (item >= 0) table.Remove(key);
    return true;
  }
  const auto length = static_cast<int32_t>(phrase->size());
  const int32_t result = item >= 0 ? table.ReplacePhrase(item, phrase->data(), length)
                                   : table.InsertCopy(key, phrase->data(), length);
  // InsertCopy leaves m_modified to its caller.
  if (result >= 0) table.m_modified = 1;
  return result >= 0;
}

}  // namespace

std::vector<EntryChange> ChangesBetween(CPhraseTable& from, CPhraseTable& to) {
  // Both tables are in comp order: a walk over the two at once meets each comp once.
  std::vector<EntryChange> changes;
  int32_t fromItem = 0;
  int32_t toItem = 0;
  while (fromItem < from.m_count || toItem < to.m_count) {
    const PhraseEntry* before = fromItem < from.m_count ? from.GetAt(fromItem) : nullptr;
    const PhraseEntry* after = toItem < to.m_count ? to.GetAt(toItem) : nullptr;
    const int32_t order = before == nullptr  ? 1
                          : after == nullptr ? -1
                                             : CompareComp(before, after);
    if (order < 0) {
      changes.push_back({CompOf(*before), PhraseOf(*before), std::nullopt});
      ++fromItem;
    } else if (order > 0) {
      changes.push_back({CompOf(*after), std::nullopt, PhraseOf(*after)});
      ++toItem;
    } else {
      std::string phraseBefore = PhraseOf(*before);
      std::string phraseAfter = PhraseOf(*after);
      if (phraseBefore != phraseAfter) {
        changes.push_back({CompOf(*before), std::move(phraseBefore), std::move(phraseAfter)});
      }
      ++fromItem;
      ++toItem;
    }
  }
  return changes;
}

EntryMerge MergeChanges(CPhraseTable& table, std::span<const EntryChange> changes) {
  EntryMerge merge;
  for (const EntryChange& change : changes) {
    const std::optional<std::string> inTable = PhraseIn(table, change.comp);
    if (inTable == change.after) continue;
    if (inTable != change.before) {
      merge.conflicts.push_back(change);
    } else if (Put(table, change.comp, change.after)) {
      ++merge.taken;
    } else {
      merge.complete = false;
      break;
    }
  }
  return merge;
}

bool TakeChanges(CPhraseTable& table, std::span<const EntryChange> changes) {
  for (const EntryChange& change : changes) {
    if (!Put(table, change.comp, change.after)) return false;
  }
  return true;
}
