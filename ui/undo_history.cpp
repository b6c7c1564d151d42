#include "ui/undo_history.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "container/allocation.h"

namespace {
std::string PhraseOf(const PhraseEntry& entry) {
  return std::string(entry.phrase, static_cast<size_t>(entry.phraseLen));
}
}  // namespace

int32_t UndoHistory::Add(const char* comp, const char* phrase) {
  const int32_t item = m_table.Add(comp, phrase);
  if (item >= 0) Record({Kind::kAdd, comp, {}, PhraseOf(*m_table.GetAt(item)), nullptr});
  return item;
}

int32_t UndoHistory::Remove(const char* comp) {
  // The comp rule is for typed text: an entry from the file whose comp breaks it is removed
  // all the same, as the table's Remove does.
  const int32_t present = m_table.FindStored(comp);
  if (present < 0) return CPhraseTable::kNotFound;
  std::string phrase = PhraseOf(*m_table.GetAt(present));
  const int32_t item = m_table.Remove(comp);
  Record({Kind::kRemove, comp, std::move(phrase), {}, nullptr});
  return item;
}

int32_t UndoHistory::Modify(const char* comp, const char* phrase) {
  const int32_t present = m_table.Find(comp);
  std::string before = present >= 0 ? PhraseOf(*m_table.GetAt(present)) : std::string();
  const int32_t item = m_table.Modify(comp, phrase);
  if (item >= 0) Record({Kind::kModify, comp, std::move(before), phrase, nullptr});
  return item;
}

void UndoHistory::RemoveAll() {
  if (m_table.m_count == 0) {
    m_table.RemoveAll();
    return;
  }
  auto removed = std::make_unique<CPhraseTable>();
  m_table.Swap(*removed);
  m_table.RemoveAll();  // of no entries now, for the flag it sets
  Record({Kind::kRemoveAll, {}, {}, {}, std::move(removed)});
}

UndoHistory::Step UndoHistory::Undo() {
  if (m_done == 0) return {Outcome::kNothingToDo, -1};
  const int32_t item = Apply(m_changes[static_cast<size_t>(m_done - 1)], false);
  if (item < CPhraseTable::kNotFound) return {Outcome::kFailed, -1};
  --m_done;
  return {Outcome::kDone, item};
}

UndoHistory::Step UndoHistory::Redo() {
  if (m_done == static_cast<std::ptrdiff_t>(m_changes.size())) return {Outcome::kNothingToDo, -1};
  const int32_t item = Apply(m_changes[static_cast<size_t>(m_done)], true);
  if (item < CPhraseTable::kNotFound) return {Outcome::kFailed, -1};
  ++m_done;
  return {Outcome::kDone, item};
}

void UndoHistory::MarkSaved() {
  m_saved = m_done;
}

bool UndoHistory::IsAtSavedState() const {
  return m_saved == m_done;
}

void UndoHistory::Record(Change change) {
  m_changes.resize(static_cast<size_t>(m_done));
  // The saved state lay on the branch just dropped: no undo or redo leads back to it.
  if (m_saved > m_done) m_saved = kUnreachable;
  m_changes.push_back(std::move(change));
  ++m_done;
}

// Returns the entry concerned, kNotFound (-1) when the change leaves it out of the table, or
// a result below -1 when the table refused or memory ran out.
int32_t UndoHistory::Apply(Change& change, bool forward) {
  const char* comp = change.comp.c_str();
  switch (change.kind) {
    case Kind::kAdd:
      if (forward) return m_table.Add(comp, change.after.c_str());
      m_table.Remove(comp);
      return CPhraseTable::kNotFound;
    case Kind::kRemove:
      if (!forward) return Insert(change.comp, change.before);
      m_table.Remove(comp);
      return CPhraseTable::kNotFound;
    case Kind::kModify: {
      const std::string& phrase = forward ? change.after : change.before;
      return m_table.ReplacePhrase(m_table.FindStored(comp), phrase.data(),
                                   static_cast<int32_t>(phrase.size()));
    }
    case Kind::kRemoveAll:
      // Done, the entries are in the change; undone, the change holds the empty table.
      m_table.Swap(*change.removed);
      return CPhraseTable::kNotFound;
  }
  return CPhraseTable::kNotFound;
}

int32_t UndoHistory::Insert(const std::string& comp, const std::string& phrase) {
  PhraseEntry entry;
  std::memset(&entry, 0, sizeof entry);
  std::memcpy(entry.comp, comp.data(), comp.size());
  entry.compLen = static_cast<int8_t>(comp.size());
  entry.phraseLen = static_cast<int16_t>(phrase.size());
  entry.phrase = static_cast<char*>(allocation::AllocateBytes(phrase.size() + 1));
  if (entry.phrase == nullptr) return CPhraseTable::kNoMemory;
  std::memcpy(entry.phrase, phrase.c_str(), phrase.size() + 1);
  const int32_t item = m_table.InsertSorted(entry);
  if (item < 0) std::free(entry.phrase);
  return item;
}
