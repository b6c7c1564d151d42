#include "phrases/entry_merge.h"

#include "phrases/bulk_puts.h"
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

namespace {

bool Holds(const std::optional<std::string_view>& inTable,
           const std::optional<std::string>& phrase) {
  return inTable.has_value() == phrase.has_value() && (!inTable || *inTable == *phrase);
}

std::optional<std::string_view> ViewOf(const std::optional<std::string>& phrase) {
  return phrase ? std::optional<std::string_view>(*phrase) : std::nullopt;
}

}  // namespace

EntryMerge MergeChanges(CPhraseTable& table, std::span<const EntryChange> changes) {
  std::vector<std::string_view> comps;
  comps.reserve(changes.size());
  for (const EntryChange& change : changes) comps.push_back(change.comp);
  // The changes have a comp each, so none of them sees another's effect: each is decided by
  // the table as it was, and only those to make go into the table.
  const std::vector<std::optional<std::string_view>> inTable = PhrasesOf(table, comps);
  enum class Fate : uint8_t { kDoneAlready, kConflict, kToMake };
  std::vector<Fate> fates(changes.size(), Fate::kDoneAlready);
  std::vector<EntryPut> puts;
  for (size_t i = 0; i < changes.size(); ++i) {
    if (Holds(inTable[i], changes[i].after)) continue;
    if (!Holds(inTable[i], changes[i].before)) {
      fates[i] = Fate::kConflict;
    } else {
      fates[i] = Fate::kToMake;
      puts.push_back({changes[i].comp, ViewOf(changes[i].after)});
    }
  }
  EntryMerge merge;
  if (PutInOnePass(table, puts)) {
    merge.taken = puts.size();
    for (size_t i = 0; i < changes.size(); ++i) {
      if (fates[i] == Fate::kConflict) merge.conflicts.push_back(changes[i]);
    }
    return merge;
  }
  // One change at a time, stopping where memory runs out, with the conflicts met until then.
  for (size_t i = 0; i < changes.size(); ++i) {
    if (fates[i] == Fate::kConflict) {
      merge.conflicts.push_back(changes[i]);
    } else if (fates[i] == Fate::kToMake) {
      if (!Put(table, changes[i].comp, changes[i].after)) {
        merge.complete = false;
        break;
      }
      ++merge.taken;
    }
  }
  return merge;
}

bool TakeChanges(CPhraseTable& table, std::span<const EntryChange> changes) {
  std::vector<EntryPut> puts;
  puts.reserve(changes.size());
  for (const EntryChange& change : changes) puts.push_back({change.comp, ViewOf(change.after)});
  if (PutInOnePass(table, puts)) return true;
  for (const EntryChange& change : changes) {
    if (!Put(table, change.comp, change.after)) return false;
  }
  return true;
}
