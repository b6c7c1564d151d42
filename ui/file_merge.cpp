/*
 * Carries the editor's net changes into a table of the file's entries, comp by comp. MergeChanges
 * weighs the file's phrase against the saved and the present one and sets aside what it cannot
 * place; TakeEditorsSide compares nothing and overwrites. Both write through Put and stop at its
 * first failure.
 */
#include "ui/file_merge.h"

#include <optional>
#include <string>

#include "ui/entry_bytes.h"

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
  return result >= 0;
}

}  // namespace

bool MergeChanges(CPhraseTable& file, std::span<const UndoHistory::NetChange> changes,
                  std::vector<UndoHistory::NetChange>& conflicts) {
  for (const UndoHistory::NetChange& change : changes) {
    const std::optional<std::string> inFile = PhraseIn(file, change.comp);
    // With saved "a" and now "b", a file holding "b" is passed over, "a" is replaced and "c" is a
    // conflict.
    if (inFile == change.now) continue;
    if (inFile != change.saved) {
      conflicts.push_back(change);
    } else if (!Put(file, change.comp, change.now)) {
      return false;
    }
  }
  return true;
}

bool TakeEditorsSide(CPhraseTable& file, std::span<const UndoHistory::NetChange> changes) {
  for (const UndoHistory::NetChange& change : changes) {
    if (!Put(file, change.comp, change.now)) return false;
  }
  return true;
}
