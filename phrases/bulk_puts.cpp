#include "phrases/bulk_puts.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <utility>

#include "container/allocation.h"

namespace {

// One insertion into a large table costs about as much as passing this many of its entries into
// fresh blocks: some 17 us, most of it a compaction's share of a hundred kilobytes moved, against
// some 60 ns an entry for the pass. Fewer puts than the table's size over this go one by one.
constexpr size_t kEntriesPerInsertion = 250;
// Comps fewer than the table's size over this are looked up by binary search, each from where
// the one before ended; more are met in one walk along the table.
constexpr size_t kEntriesPerSearch = 32;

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

// CompareComp's order of two texts, from byte `from` on.
int CompareSigned(std::string_view a, std::string_view b, size_t from) {
  const size_t length = std::min(a.size(), b.size());
  for (size_t i = from; i < length; ++i) {
    if (a[i] != b[i]) return static_cast<signed char>(a[i]) - static_cast<signed char>(b[i]);
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

uint64_t KeyOf(std::string_view comp) {
  return CompOrderKey(comp.data(), static_cast<int32_t>(std::min<size_t>(comp.size(), 8)));
}

// The table's entries in order, block by block, without a lookup per entry.
class TableWalk {
 public:
  explicit TableWalk(CPhraseTable& table) : m_block(table.m_firstBlock) {}
  // The entry reached, or null past the last one.
  const PhraseEntry* Current() const {
    return m_block != nullptr ? &m_block->items[m_at] : nullptr;
  }
  void Next() {
    if (++m_at < m_block->used) return;
    m_block = m_block->next;
    m_at = 0;
  }

 private:
  Block<PhraseEntry>* m_block;
  uint32_t m_at = 0;
};

// Builds the table's entries with the puts into fresh blocks, then swaps them in. Every phrase
// the puts bring is a fresh copy; the phrases they replace or remove are freed only once the
// new blocks are in, so that a failure leaves the table whole.
class OnePass {
 public:
  explicit OnePass(CPhraseTable& table) : m_table(table) {}
  ~OnePass() {
    for (char* copy : m_copies) std::free(copy);
  }

  // `keys` in comp order, each with its put.
  bool Run(const std::vector<std::pair<PhraseEntry, const EntryPut*>>& keys) {
    m_dropped.reserve(keys.size());
    m_copies.reserve(keys.size());
    TableWalk walk(m_table);
    for (size_t i = 0; i < keys.size(); ++i) {
      // The phrases to copy lie wherever their callers keep them: fetched some puts ahead,
      // their reads overlap.
      constexpr size_t kAhead = 8;
      if (i + kAhead < keys.size() && keys[i + kAhead].second->phrase) {
        __builtin_prefetch(keys[i + kAhead].second->phrase->data());
      }
      // Of a comp put more than once, the last put is the one that stands.
      if (i + 1 < keys.size() && CompareComp(&keys[i].first, &keys[i + 1].first) == 0) continue;
      const PhraseEntry& key = keys[i].first;
      const PhraseEntry* entry = walk.Current();
      for (; entry != nullptr && CompareComp(entry, &key) < 0;
           walk.Next(), entry = walk.Current()) {
        if (m_merged.Append(*entry) < 0) return false;
      }
      const bool present = entry != nullptr && CompareComp(entry, &key) == 0;
      if (present) {
        m_dropped.push_back(entry->phrase);
        walk.Next();
      }
      const std::optional<std::string_view>& phrase = keys[i].second->phrase;
      if (phrase && !AppendCopy(key, *phrase)) return false;
      // Removing an absent comp is the one put that changes nothing.
      m_changed = m_changed || present || phrase;
    }
    for (const PhraseEntry* entry = walk.Current(); entry != nullptr;
         walk.Next(), entry = walk.Current()) {
      if (m_merged.Append(*entry) < 0) return false;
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
  CBlockArray<PhraseEntry> m_merged;
  std::vector<char*> m_copies;   // the new phrases, freed unless the new blocks go in
  std::vector<char*> m_dropped;  // the table's phrases that the puts replace or remove
  bool m_changed = false;
};

}  // namespace

std::vector<size_t> InCompOrder(std::span<const std::string_view> comps) {
  std::vector<size_t> order(comps.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Callers often have their comps in order already.
  bool sorted = true;
  for (size_t i = 1; sorted && i < comps.size(); ++i) {
    sorted = CompareSigned(comps[i - 1], comps[i], 0) <= 0;
  }
  if (sorted) return order;
  // The sort moves numbers of the comps' first bytes, one byte of them a pass from the last
  // (a pass where every comp has the same byte is skipped), each pass keeping the order of the
  // one before: a comparison sort of comps in random order mispredicts about every other
  // comparison.
  struct Rank {
    uint64_t key;
    size_t index;
  };
  std::vector<Rank> ranks(comps.size());
  std::vector<Rank> spare(comps.size());
  constexpr int kKeyBytes = 8;
  std::vector<std::array<size_t, 256>> counts(kKeyBytes);
  for (size_t i = 0; i < comps.size(); ++i) {
    ranks[i] = {KeyOf(comps[i]), i};
    for (int byte = 0; byte < kKeyBytes; ++byte)
      ++counts[byte][(ranks[i].key >> (8 * byte)) & 0xFF];
  }
  for (int byte = 0; byte < kKeyBytes; ++byte) {
    const int shift = 8 * byte;
    std::array<size_t, 256>& starts = counts[byte];
    if (starts[(ranks[0].key >> shift) & 0xFF] == ranks.size()) continue;
    size_t at = 0;
    for (size_t& start : starts) at += std::exchange(start, at);
    for (const Rank& rank : ranks) spare[starts[(rank.key >> shift) & 0xFF]++] = rank;
    ranks.swap(spare);
  }
  // Comps of one number agree in their first eight bytes: the rest decides, and equal comps
  // stay in their order in `comps`.
  for (size_t begin = 0; begin < ranks.size();) {
    size_t end = begin + 1;
    while (end < ranks.size() && ranks[end].key == ranks[begin].key) ++end;
    if (end - begin > 1) {
      std::stable_sort(ranks.begin() + static_cast<ptrdiff_t>(begin),
                       ranks.begin() + static_cast<ptrdiff_t>(end),
                       [comps](const Rank& a, const Rank& b) {
                         return CompareSigned(comps[a.index], comps[b.index], 8) < 0;
                       });
    }
    begin = end;
  }
  for (size_t i = 0; i < ranks.size(); ++i) order[i] = ranks[i].index;
  return order;
}

std::vector<std::optional<std::string_view>> PhrasesOf(CPhraseTable& table,
                                                       std::span<const std::string_view> comps) {
  std::vector<std::optional<std::string_view>> phrases(comps.size());
  const bool walk = comps.size() * kEntriesPerSearch >= static_cast<size_t>(table.m_count);
  TableWalk walker(table);
  int32_t from = 0;
  for (const size_t index : InCompOrder(comps)) {
    PhraseEntry key;
    if (!MakeKey(comps[index], &key)) continue;
    if (walk) {
      const PhraseEntry* entry = walker.Current();
      for (; entry != nullptr && CompareComp(entry, &key) < 0; entry = walker.Current()) {
        walker.Next();
      }
      if (entry != nullptr && CompareComp(entry, &key) == 0) phrases[index] = PhraseView(*entry);
      continue;
    }
    // Each search begins past the comps before it, on blocks that the one before brought into
    // the cache.
    int32_t insertionPoint = from;
    const int32_t item = table.Search(&key, from, table.m_count, CompComparison(), &insertionPoint);
    if (item >= 0) phrases[index] = PhraseView(*table.GetAt(item));
    from = item >= 0 ? item : insertionPoint;
  }
  return phrases;
}

bool PutInOnePass(CPhraseTable& table, std::span<const EntryPut> puts) {
  if (puts.empty()) return true;
  if (puts.size() < static_cast<size_t>(table.m_count) / kEntriesPerInsertion) return false;
  // The fresh blocks are of the default size; a table of another cannot take them.
  if (table.m_blockCapacity != kBlockCapacity) return false;
  std::vector<std::string_view> comps;
  comps.reserve(puts.size());
  for (const EntryPut& put : puts) comps.push_back(put.comp);
  std::vector<std::pair<PhraseEntry, const EntryPut*>> keys(puts.size());
  size_t next = 0;
  for (const size_t index : InCompOrder(comps)) {
    if (!MakeKey(puts[index].comp, &keys[next].first)) return false;
    keys[next++].second = &puts[index];
  }
  return OnePass(table).Run(keys);
}
