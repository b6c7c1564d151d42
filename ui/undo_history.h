#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "phrases/phrase_table.h"

// The phrase table's changes since Load, made through this history so that they can be
// undone and redone one at a time, and where among them the state last saved or loaded lies.
class UndoHistory {
 public:
  explicit UndoHistory(CPhraseTable& table) : m_table(table) {}

  // The table's changes. Each returns what the table's own call returns; when the table
  // changed, the change becomes the newest one and the changes undone before it are dropped.
  int32_t Add(const char* comp, const char* phrase);
  int32_t Remove(const char* comp);
  int32_t Modify(const char* comp, const char* phrase);
  // Empties the table as its RemoveAll does, in constant time: the entries move into the
  // history as they are, without a copy. An empty table stays as it is, with no change kept.
  void RemoveAll();

  enum class Outcome {
    kNothingToDo,  // no change before (Undo) or after (Redo) the table's state
    kDone,
    kFailed,  // memory ran out: the table and the history are as they were
  };
  struct Step {
    Outcome outcome;
    int32_t item;  // the entry the change concerns, or -1 when it is no longer in the table
  };
  Step Undo();
  Step Redo();

  // The table as it is now is the one on disk.
  void MarkSaved();
  // Whether the table is as it was last saved or loaded.
  bool IsAtSavedState() const;

 private:
  enum class Kind { kAdd, kRemove, kModify, kRemoveAll };
  struct Change {
    Kind kind;
    std::string comp;
    std::string before;  // the phrase before the change (kRemove, kModify)
    std::string after;   // the phrase after it (kAdd, kModify)
    // kRemoveAll: the entries removed, while the change is done; the table's, while undone.
    std::unique_ptr<CPhraseTable> removed;
  };
  static constexpr std::ptrdiff_t kUnreachable = -1;

  // Keeps `change` as the newest change, after the dropped redo branch.
  void Record(Change change);
  // Brings the table to the state after `change` (forward) or before it, putting back the
  // exact bytes it held; the entry concerned or a negative result.
  int32_t Apply(Change& change, bool forward);
  // Puts `comp` back with `phrase` as it was, whatever the rules for typed text.
  int32_t Insert(const std::string& comp, const std::string& phrase);

  CPhraseTable& m_table;
  std::vector<Change> m_changes;
  std::ptrdiff_t m_done = 0;   // the changes before this position are done
  std::ptrdiff_t m_saved = 0;  // the position of the saved state, or kUnreachable
};
