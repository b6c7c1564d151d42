#include "ui/undo_history.h"

#include <cstring>
#include <map>
#include <utility>

#include "phrases/entry_bytes.h"

namespace {

// The table's refusal of a comp and an entry's phrase given back as it is; 0 when both stand.
int32_t RefusalOfEntry(const char* comp, const char* phrase) {
  if (!CPhraseTable::IsValidComp(comp)) return CPhraseTable::kBadComp;
  if (std::strlen(phrase) > static_cast<size_t>(CPhraseTable::kMaxPhraseLen)) {
    return CPhraseTable::kBadPhrase;
  }
  return 0;
}

}  // namespace

int32_t UndoHistory::Add(const char* comp, const char* phrase, PhraseSource source) {
  const int32_t item =
      source == PhraseSource::kTyped ? m_table.Add(comp, phrase) : AddAsIs(comp, phrase);
  if (item >= 0) Record({Kind::kAdd, comp, {}, PhraseOf(*m_table.GetAt(item)), nullptr});
  return item;
}

int32_t UndoHistory::AddAsIs(const char* comp, const char* phrase) {
  if (const int32_t refusal = RefusalOfEntry(comp, phrase)) return refusal;
  const int32_t item = m_table.InsertCopy(comp, phrase, static_cast<int32_t>(std::strlen(phrase)));
  if (item >= 0) m_table.m_modified = 1;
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

int32_t UndoHistory::Modify(const char* comp, const char* phrase, PhraseSource source) {
  const int32_t present = m_table.Find(comp);
  std::string before = present >= 0 ? PhraseOf(*m_table.GetAt(present)) : std::string();
  const int32_t item =
      source == PhraseSource::kTyped ? m_table.Modify(comp, phrase) : ModifyAsIs(comp, phrase);
  if (item >= 0) Record({Kind::kModify, comp, std::move(before), phrase, nullptr});
  return item;
}

int32_t UndoHistory::ModifyAsIs(const char* comp, const char* phrase) {
  if (const int32_t refusal = RefusalOfEntry(comp, phrase)) return refusal;
  const int32_t present = m_table.Find(comp);
  if (present < 0) return CPhraseTable::kNotFound;
  return m_table.ReplacePhrase(present, phrase, static_cast<int32_t>(std::strlen(phrase)));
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
  m_toSaved.clear();
}

bool UndoHistory::IsAtSavedState() const {
  return m_saved == m_done;
}

void UndoHistory::Restart() {
  m_changes.clear();
  m_toSaved.clear();
  m_done = 0;
  m_saved = 0;
}

void UndoHistory::Record(Change change) {
  // The saved state lay on the branch about to be dropped: no undo or redo leads back to it,
  // but a merge with the file must still know the way there, from where the branch began.
  const auto dropped = m_changes.begin() + m_done;
  if (m_saved > m_done) {
    m_toSaved.assign(std::make_move_iterator(dropped),
                     std::make_move_iterator(m_changes.begin() + m_saved));
    m_branch = m_done;
    m_saved = kUnreachable;
  } else if (m_saved == kUnreachable && m_done < m_branch) {
    m_toSaved.insert(m_toSaved.begin(), std::make_move_iterator(dropped),
                     std::make_move_iterator(m_changes.begin() + m_branch));
    m_branch = m_done;
  }
  m_changes.resize(static_cast<size_t>(m_done));
  m_changes.push_back(std::move(change));
  ++m_done;
}

std::vector<UndoHistory::PathStep> UndoHistory::StepsToSaved() const {
  const bool reachable = m_saved != kUnreachable;
  const std::ptrdiff_t target = reachable ? m_saved : m_branch;
  std::vector<PathStep> steps;
  for (std::ptrdiff_t position = m_done; position > target; --position) {
    steps.push_back({&m_changes[static_cast<size_t>(position - 1)], false});
  }
  for (std::ptrdiff_t position = m_done; position < target; ++position) {
    steps.push_back({&m_changes[static_cast<size_t>(position)], true});
  }
  if (!reachable) {
    for (const Change& change : m_toSaved) steps.push_back({&change, true});
  }
  return steps;
}

std::vector<EntryChange> UndoHistory::ChangesSinceSaved() {
  // Each comp's saved phrase is what the last step that touches it on the way to the saved
  // state leaves; a RemoveAll on the way decides every comp that no later step touches.
  std::map<std::string, std::optional<std::string>> saved;
  bool restDecided = false;
  CPhraseTable* rest = nullptr;  // the saved state of those comps; none when all are absent
  const std::vector<PathStep> steps = StepsToSaved();
  for (auto step = steps.rbegin(); step != steps.rend() && !restDecided; ++step) {
    const Change& change = *step->change;
    if (change.kind == Kind::kRemoveAll) {
      restDecided = true;
      // Undone, a RemoveAll that is done puts back the entries it holds.
      if (!step->forward) rest = change.removed.get();
      continue;
    }
    const bool present = step->forward ? change.kind != Kind::kRemove : change.kind != Kind::kAdd;
    const std::string& phrase = step->forward ? change.after : change.before;
    saved.try_emplace(change.comp, present ? std::optional<std::string>(phrase) : std::nullopt);
  }

  std::map<std::string, EntryChange> changes;
  const auto compare = [&](const std::string& comp, std::optional<std::string> before) {
    std::optional<std::string> now = PhraseIn(m_table, comp);
    if (now != before)
      changes.try_emplace(comp, EntryChange{comp, std::move(before), std::move(now)});
  };
  for (auto& [comp, phrase] : saved) compare(comp, phrase);
  if (restDecided) {
    for (int32_t item = 0; rest != nullptr && item < rest->m_count; ++item) {
      const std::string comp = CompOf(*rest->GetAt(item));
      if (!saved.contains(comp)) compare(comp, PhraseOf(*rest->GetAt(item)));
    }
    for (int32_t item = 0; item < m_table.m_count; ++item) {
      const std::string comp = CompOf(*m_table.GetAt(item));
      const bool decided =
          saved.contains(comp) || (rest != nullptr && rest->FindStored(comp.c_str()) >= 0);
      if (!decided) compare(comp, std::nullopt);
    }
  }
  std::vector<EntryChange> result;
  result.reserve(changes.size());
  for (auto& [comp, change] : changes) result.push_back(std::move(change));
  return result;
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
      if (!forward) {
        return m_table.InsertCopy(comp, change.before.data(),
                                  static_cast<int32_t>(change.before.size()));
      }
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
