#pragma once

// The containers the block array is measured against, each behind the same small interface:
//   Insert(entry)      looks the comp up and inserts the entry where it belongs, if absent;
//   InsertLoaded(entry) the same for a loader: an entry that sorts after the last one goes to
//                      the end without a search, as the phrase table's loader does it;
//   Contains(key)      finds a comp;
//   Remove(key)        looks a comp up and removes its entry;
//   ReadAt(position)   reads the entry at a position (only where kPositional);
//   ReadInOrder(sink)  reads every entry in order, handing each phrase length to `sink`.
// kStoresRecords tells whether a peer keeps the records themselves, phrase pointer and all,
// or copies comp and phrase into strings of its own.
// Each peer is used the way its own interface makes fastest: one descent per insertion,
// heterogeneous lookup for string keys, three-way comparison where the container takes it.

#include <absl/container/btree_map.h>
#include <absl/container/btree_set.h>
#include <absl/strings/string_view.h>
#include <absl/types/compare.h>

#include <algorithm>
#include <boost/multi_index/identity.hpp>
#include <boost/multi_index/ranked_index.hpp>
#include <boost/multi_index_container.hpp>
#include <cstdint>
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "container/block_array.h"
#include "phrases/phrase_entry.h"

struct CompLess {
  bool operator()(const PhraseEntry& a, const PhraseEntry& b) const {
    return CompareComp(&a, &b) < 0;
  }
};

struct CompOrder {
  absl::weak_ordering operator()(const PhraseEntry& a, const PhraseEntry& b) const {
    const int32_t order = CompareComp(&a, &b);
    return order < 0    ? absl::weak_ordering::less
           : order == 0 ? absl::weak_ordering::equivalent
                        : absl::weak_ordering::greater;
  }
};

// Debian's abseil has a string_view of its own, which both string maps take for lookups.
inline absl::string_view CompOf(const PhraseEntry& entry) {
  return {entry.comp, static_cast<size_t>(entry.compLen)};
}

// The subject. `Array` is CBlockArray<PhraseEntry> or a class derived from it.
template <typename Array>
struct BlockArrayPeerOf {
  static constexpr const char* kName = "BlockArray";
  static constexpr bool kPositional = true;
  static constexpr bool kStoresRecords = true;
  Array array;

  bool Insert(const PhraseEntry& entry) {
    int32_t at = 0;
    if (array.Search(&entry, 0, array.m_count, CompComparison(), &at) >= 0) return false;
    return array.InsertAt(at, entry) >= 0;
  }
  bool InsertLoaded(const PhraseEntry& entry) {
    if (array.m_count == 0 || CompareComp(&entry, array.GetAt(array.m_count - 1)) > 0) {
      return array.Append(entry) >= 0;
    }
    return Insert(entry);
  }
  bool Contains(const PhraseEntry& key) {
    return array.Search(&key, 0, array.m_count, CompComparison(), nullptr) >= 0;
  }
  void Remove(const PhraseEntry& key) {
    const int32_t index = array.Search(&key, 0, array.m_count, CompComparison(), nullptr);
    if (index >= 0) array.RemoveAt(index);
  }
  int32_t ReadAt(int32_t position) { return array.GetAt(position)->phraseLen; }
  template <typename Sink>
  void ReadInOrder(Sink& sink) {
    for (int32_t i = 0; i < array.m_count; ++i) sink(array.GetAt(i)->phraseLen);
  }
};
using BlockArrayPeer = BlockArrayPeerOf<CBlockArray<PhraseEntry>>;

struct SortedVectorPeer {
  static constexpr const char* kName = "SortedVector";
  static constexpr bool kPositional = true;
  static constexpr bool kStoresRecords = true;
  std::vector<PhraseEntry> entries;

  bool Insert(const PhraseEntry& entry) {
    const auto at = std::lower_bound(entries.begin(), entries.end(), entry, CompLess());
    if (at != entries.end() && CompareComp(&entry, &*at) == 0) return false;
    entries.insert(at, entry);
    return true;
  }
  bool InsertLoaded(const PhraseEntry& entry) {
    if (entries.empty() || CompareComp(&entry, &entries.back()) > 0) {
      entries.push_back(entry);
      return true;
    }
    return Insert(entry);
  }
  bool Contains(const PhraseEntry& key) {
    const auto at = std::lower_bound(entries.begin(), entries.end(), key, CompLess());
    return at != entries.end() && CompareComp(&key, &*at) == 0;
  }
  void Remove(const PhraseEntry& key) {
    const auto at = std::lower_bound(entries.begin(), entries.end(), key, CompLess());
    if (at != entries.end() && CompareComp(&key, &*at) == 0) entries.erase(at);
  }
  int32_t ReadAt(int32_t position) { return entries[position].phraseLen; }
  template <typename Sink>
  void ReadInOrder(Sink& sink) {
    for (const PhraseEntry& entry : entries) sink(entry.phraseLen);
  }
};

// Shared by the trees whose elements are the records themselves.
template <typename Set>
struct RecordTreePeer {
  static constexpr bool kPositional = false;
  static constexpr bool kStoresRecords = true;
  Set set;

  bool Insert(const PhraseEntry& entry) { return set.insert(entry).second; }
  // With the end as the hint where the container takes one: it checks the last element alone.
  bool InsertLoaded(const PhraseEntry& entry) {
    if constexpr (requires { set.insert(set.end(), entry); }) {
      const size_t before = set.size();
      set.insert(set.end(), entry);
      return set.size() != before;
    } else {
      return Insert(entry);
    }
  }
  bool Contains(const PhraseEntry& key) { return set.find(key) != set.end(); }
  void Remove(const PhraseEntry& key) {
    const auto at = set.find(key);
    if (at != set.end()) set.erase(at);
  }
  template <typename Sink>
  void ReadInOrder(Sink& sink) {
    for (const PhraseEntry& entry : set) sink(entry.phraseLen);
  }
};

struct PbdsTreePeer
    : RecordTreePeer<
          __gnu_pbds::tree<PhraseEntry, __gnu_pbds::null_type, CompLess, __gnu_pbds::rb_tree_tag,
                           __gnu_pbds::tree_order_statistics_node_update>> {
  static constexpr const char* kName = "PbdsTree";
  static constexpr bool kPositional = true;
  int32_t ReadAt(int32_t position) { return set.find_by_order(position)->phraseLen; }
};

struct MultiIndexRankedPeer
    : RecordTreePeer<boost::multi_index_container<
          PhraseEntry, boost::multi_index::indexed_by<boost::multi_index::ranked_unique<
                           boost::multi_index::identity<PhraseEntry>, CompLess>>>> {
  static constexpr const char* kName = "MultiIndexRanked";
  static constexpr bool kPositional = true;
  int32_t ReadAt(int32_t position) { return set.nth(position)->phraseLen; }
};

struct AbslBtreeSetPeer : RecordTreePeer<absl::btree_set<PhraseEntry, CompOrder>> {
  static constexpr const char* kName = "AbslBtreeSet";
};

// Shared by the maps from comp strings to phrase strings.
template <typename Map>
struct StringMapPeer {
  static constexpr bool kPositional = false;
  static constexpr bool kStoresRecords = false;
  Map map;

  bool Insert(const PhraseEntry& entry) {
    const absl::string_view comp = CompOf(entry);
    const auto at = map.lower_bound(comp);
    if (at != map.end() && at->first == comp) return false;
    map.emplace_hint(at, std::string(comp.data(), comp.size()),
                     std::string(entry.phrase, entry.phraseLen));
    return true;
  }
  bool InsertLoaded(const PhraseEntry& entry) {
    const absl::string_view comp = CompOf(entry);
    if (!map.empty() && !(std::prev(map.end())->first < comp)) return Insert(entry);
    map.emplace_hint(map.end(), std::string(comp.data(), comp.size()),
                     std::string(entry.phrase, entry.phraseLen));
    return true;
  }
  bool Contains(const PhraseEntry& key) { return map.find(CompOf(key)) != map.end(); }
  void Remove(const PhraseEntry& key) {
    const auto at = map.find(CompOf(key));
    if (at != map.end()) map.erase(at);
  }
  template <typename Sink>
  void ReadInOrder(Sink& sink) {
    for (const auto& [comp, phrase] : map) sink(static_cast<int32_t>(phrase.size()));
  }
};

struct StdMapPeer : StringMapPeer<std::map<std::string, std::string, std::less<>>> {
  static constexpr const char* kName = "StdMap";
};

struct AbslBtreeMapPeer : StringMapPeer<absl::btree_map<std::string, std::string>> {
  static constexpr const char* kName = "AbslBtreeMap";
};
