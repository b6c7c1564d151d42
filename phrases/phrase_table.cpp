/*
 * Looks up, adds, changes and removes phrases in the sorted table. The comp text becomes a
 * PhraseEntry key that is searched for, and the index found, or the place where the entry belongs,
 * directs the change. Add and Modify check their input against the typing rules first; InsertCopy,
 * ReplacePhrase and FindStored do not. An index holds only until the next insertion or removal.
 */
#include "phrases/phrase_table.h"

#include <cstdlib>
#include <cstring>

#include "container/allocation.h"
#include "phrases/line_reader.h"

CPhraseTable::~CPhraseTable() {
  RemoveAll();
}

int32_t CPhraseTable::IsValidComp(const char* comp) {
  if (comp[0] == '.' || (comp[0] >= '0' && comp[0] <= '9')) return 0;
  int32_t length = 0;
  for (; comp[length] != '\0'; ++length) {
    // A 21st byte breaks the rule as much as a wrong one.
    if (!IsCompChar(comp[length]) || length == kMaxCompLen) return 0;
  }
  // An empty comp gets here without entering the loop, so it is valid.
  return 1;
}

int32_t CPhraseTable::IsValidPhrase(const char* phrase) {
  const size_t limit = static_cast<size_t>(kMaxPhraseLen);
  // Reads at most 1001 bytes of the phrase; the search for unkeepable bytes runs only once its NUL
  // was found among them.
  return strnlen(phrase, limit + 1) <= limit && IsKeepablePhrase(phrase) ? 1 : 0;
}

int32_t CPhraseTable::IsKeepablePhrase(const char* phrase) {
  // The closing NUL ends the set for strpbrk and is not itself searched for.
  static constexpr char kUnkeepable[] = {'\n', '\r', CLineReader::kEndOfInput, '\0'};
  return !IsBlank(phrase[0]) && std::strpbrk(phrase, kUnkeepable) == nullptr ? 1 : 0;
}

bool CPhraseTable::MakeKey(const char* comp, PhraseEntry* key) {
  std::memset(key, 0, sizeof(*key));
  const size_t length = std::strlen(comp);
  // A longer text can match no stored comp; cutting it down could match the wrong one.
  if (length > static_cast<size_t>(kMaxCompLen)) return false;
  // The NUL is copied too: with 20 bytes before it, it fills the 21 of comp exactly.
  std::memcpy(key->comp, comp, length + 1);
  key->compLen = static_cast<int8_t>(length);
  return true;
}

int32_t CPhraseTable::IndexOf(const PhraseEntry& key) {
  if (m_count == 0) return kNotFound;
  return Search(&key, 0, m_count, CompComparison(), nullptr);
}

int32_t CPhraseTable::InsertSorted(const PhraseEntry& entry) {
  return SortsAfterLast(entry) ? AppendSorted(entry) : InsertBySearch(entry);
}

int32_t CPhraseTable::InsertBySearch(const PhraseEntry& entry) {
  int32_t insertionPoint = -1;
  // A comp that is found is a duplicate and nothing changes; otherwise the search has left the
  // place that keeps the order.
  if (Search(&entry, 0, m_count, CompComparison(), &insertionPoint) >= 0) return kNotFound;
  return InsertAt(insertionPoint, entry) < 0 ? kNoMemory : insertionPoint;
}

int32_t CPhraseTable::Add(const char* comp, const char* phrase) {
  if (!IsValidComp(comp)) return kBadComp;
  if (!IsValidPhrase(phrase)) return kBadPhrase;
  const int32_t index = InsertCopy(comp, phrase, static_cast<int32_t>(std::strlen(phrase)));
  if (index >= 0) m_modified = 1;
  return index;
}

int32_t CPhraseTable::InsertCopy(const char* comp, const char* phrase, int32_t length) {
  PhraseEntry entry;
  if (!MakeKey(comp, &entry)) return kBadComp;
  entry.phraseLen = static_cast<int16_t>(length);
  entry.phrase = CopyPhrase(phrase, length);
  if (entry.phrase == nullptr) return kNoMemory;
  const int32_t index = InsertSorted(entry);
  // On a duplicate or lack of memory the table took nothing over, so the copy must be freed here.
  if (index < 0) std::free(entry.phrase);
  return index;
}

int32_t CPhraseTable::Remove(const char* comp) {
  const int32_t index = FindStored(comp);
  if (index < 0) return kNotFound;
  // Freed first, since after RemoveAt the index no longer leads to this entry.
  std::free(GetAt(index)->phrase);
  RemoveAt(index);
  m_modified = 1;
  return index;
}

int32_t CPhraseTable::Modify(const char* comp, const char* phrase) {
  if (!IsValidComp(comp)) return kBadComp;
  if (!IsValidPhrase(phrase)) return kBadPhrase;
  PhraseEntry entry;
  MakeKey(comp, &entry);
  const int32_t index = IndexOf(entry);
  if (index < 0) return kNotFound;
  return ReplacePhrase(index, phrase, static_cast<int32_t>(std::strlen(phrase)));
}

int32_t CPhraseTable::ReplacePhrase(int32_t index, const char* phrase, int32_t length) {
  // The new copy is made before the old one is freed, so a failure leaves the entry whole.
  char* copy = CopyPhrase(phrase, length);
  if (copy == nullptr) return kNoMemory;
  PhraseEntry* entry = GetAt(index);
  std::free(entry->phrase);
  entry->phrase = copy;
  entry->phraseLen = static_cast<int16_t>(length);
  m_modified = 1;
  return index;
}

int32_t CPhraseTable::Find(const char* comp) {
  if (!IsValidComp(comp)) return kNotFound;
  return FindStored(comp);
}

int32_t CPhraseTable::FindStored(const char* comp) {
  PhraseEntry key;
  if (!MakeKey(comp, &key)) return kNotFound;
  return IndexOf(key);
}

void CPhraseTable::RemoveAll() {
  // The phrases go while the entries that point to them can still be reached.
  for (int32_t index = 0; index < m_count; ++index) std::free(GetAt(index)->phrase);
  Clear();
  m_modified = 1;
}
