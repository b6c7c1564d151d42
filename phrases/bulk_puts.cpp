#include "phrases/bulk_puts.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "container/allocation.h"

namespace {

// One insertion costs about as much as passing this many entries of the table into fresh
// blocks (some 15 us against 15 ns at a million entries, where a split's compaction moves a
// hundred kilobytes per insertion); fewer puts than the table's size over this go one by one.
constexpr size_t kEntriesPerInsertion = 1000;

// A lookup record for `comp`: false when no entry can have that comp.
bool MakeKey(std::string_view comp, PhraseEntry* key) {
  std::memset(key, 0, sizeof(*key));
  if (comp.size() > static_cast<size_t>(CPhraseTable::kMaxCompLen)) return false;
  if (comp.find('\0') != std::string_view::npos) return false;
  std::memcpy(key->comp, comp.data(), comp.size());
  key->compLen = static_cast<int8_t>(comp.size());
  return true;
}

std::string_view PhraseView(const PhraseEntry& entry) {
  return {entry.phrase, static_cast<size_t>(entry.phraseLen)};
}

struct SortedKey {
  PhraseEntry key;
  size_t index;  // among the caller's comps or puts
};

// The keys of the comps in comp order, equal comps in the caller's order.
std::vector<SortedKey> SortedKeys(std::vector<SortedKey> keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const SortedKey& a, const SortedKey& b) {
    return CompareComp(&a.key, &b.key) < 0;
  });
  return keys;
}

// Builds the table's entries with the puts into fresh blocks, then swaps them in. Every phrase
// the puts bring is a fresh copy; the phrases they replace or remove are freed only once the
// new blocks are in, so that a failure leaves the table whole.
class OnePass {
 public:
  OnePass(CPhraseTable& table, std::span<const EntryPut> puts) : m_table(table), m_puts(puts) {}
  ~OnePass() {
    for (char* copy : m_copies) std::free(copy);
  }

  bool Run(const std::vector<SortedKey>& keys) {
    m_dropped.reserve(keys.size());
    m_copies.reserve(keys.size());
    const int32_t count = m_table.m_count;
    int32_t item = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
      // Of a comp put more than once, the last put is the one that stands.
      if (i + 1 < keys.size() && CompareComp(&keys[i].key, &keys[i + 1].key) == 0) continue;
      const PhraseEntry& key = keys[i].key;
      for (; item < count && CompareComp(m_table.GetAt(item), &key) < 0; ++item) {
        if (m_merged.Append(*m_table.GetAt(item)) < 0) return false;
      }
      const bool present = item < count && CompareComp(m_table.GetAt(item), &key) == 0;
      if (present) m_dropped.push_back(m_table.GetAt(item)->phrase);
      if (present) ++item;
      const std::optional<std::string_view>& phrase = m_puts[keys[i].index].phrase;
      if (phrase && !AppendCopy(key, *phrase)) return false;
      // Removing an absent comp is the one put that changes nothing.
      m_changed = m_changed || present || phrase;
    }
    for (; item < count; ++item) {
      if (m_merged.Append(*m_table.GetAt(item)) < 0) return false;
    }
    // The old blocks go with `m_merged`; the records in them now live in the new ones.
    if (!m_table.Swap(m_merged)) return false;
    m_copies.clear();
    for (char* phrase : m_dropped) std::free(phrase);
    if (m_changed) m_table.m_modified = 1;
    return true;
  }

 private:
  bool AppendCopy(const PhraseEntry& key, std::string_view phrase) {
    auto* copy = static_cast<char*>(allocation::AllocateBytes(phrase.size() + 1));
    if (copy == nullptr) return false;
    std::memcpy(copy, phrase.data(), phrase.size());
    copy[phrase.size()] = '\0';
    m_copies.push_back(copy);
    PhraseEntry entry = key;
    entry.phrase = copy;
    entry.phraseLen = static_cast<int16_t>(phrase.size());
    return m_merged.Append(entry) >= 0;
  }

  CPhraseTable& m_table;
  std::span<const EntryPut> m_puts;
  CBlockArray<PhraseEntry> m_merged;
  std::vector<char*> m_copies;   // the new phrases, freed unless the new blocks go in
  std::vector<char*> m_dropped;  // the table's phrases that the puts replace or remove
  bool m_changed = false;
};

}  // namespace

std::vector<std::optional<std::string_view>> PhrasesOf(CPhraseTable& table,
                                                       std::span<const std::string_view> comps) {
  std::vector<std::optional<std::string_view>> phrases(comps.size());
  std::vector<SortedKey> keys;
  keys.reserve(comps.size());
  for (size_t i = 0; i < comps.size(); ++i) {
    SortedKey key{{}, i};
    if (MakeKey(comps[i], &key.key)) keys.push_back(key);
  }
  // Each search begins past the comps before it, on blocks that the one before brought into
  // the cache.
  int32_t from = 0;
  for (const SortedKey& key : SortedKeys(std::move(keys))) {
    int32_t insertionPoint = from;
    const int32_t item =
        table.Search(&key.key, from, table.m_count, CompComparison(), &insertionPoint);
    if (item >= 0) phrases[key.index] = PhraseView(*table.GetAt(item));
    from = item >= 0 ? item : insertionPoint;
  }
  return phrases;
}

bool PutInOnePass(CPhraseTable& table, std::span<const EntryPut> puts) {
  if (puts.empty()) return true;
  if (puts.size() < static_cast<size_t>(table.m_count) / kEntriesPerInsertion) return false;
  // The fresh blocks are of the default size; a table of another cannot take them.
  if (table.m_blockCapacity != kBlockCapacity) return false;
  std::vector<SortedKey> keys;
  keys.reserve(puts.size());
  for (size_t i = 0; i < puts.size(); ++i) {
    SortedKey key{{}, i};
    if (!MakeKey(puts[i].comp, &key.key)) return false;
    keys.push_back(key);
  }
  return OnePass(table, puts).Run(SortedKeys(std::move(keys)));
}
