#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "phrases/entry_merge.h"
#include "phrases/phrase_table.h"

// The phrase table's changes since Load, made through this history so that they can be
// undone and redone one at a time, and where among them the state last saved or loaded lies.
class UndoHistory {
 public:
  explicit UndoHistory(CPhraseTable& table) : m_table(table) {}

  // Where the phrase of an Add or Modify comes from. Typed or pasted text must meet the rules
  // for typed text; an entry's bytes given back unedited are taken as they are, since the file
  // gave them and gives them back (a lone CR, say), within the length of a phrase.
  enum class PhraseSource { kTyped, kEntry };

  // The table's changes. Each returns what the table's own call returns; when the table
  // changed, the change becomes the newest one and the changes undone before it are dropped.
  int32_t Add(const char* comp, const char* phrase, PhraseSource source = PhraseSource::kTyped);
  int32_t Remove(const char* comp);
  int32_t Modify(const char* comp, const char* phrase, PhraseSource source = PhraseSource::kTyped);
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

  // What the changes since the state last saved or loaded came to, one change a comp, in comp
  // order, from the phrase at the saved state to the one in the table now, the exact bytes of
  // every phrase included; undone changes count as not made.
  std::vector<EntryChange> ChangesSinceSaved();
  // Forgets every change: the table as it is now is the saved state, with nothing to undo.
  void Restart();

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
  // One step of the way between two states: a change made again (forward) or undone.
  struct PathStep {
    const Change* change;
    bool forward;
  };

  // Add and Modify of an entry's phrase given back as it is: only the comp and the length are
  // checked, as the table checks them.
  int32_t AddAsIs(const char* comp, const char* phrase);
  int32_t ModifyAsIs(const char* comp, const char* phrase);
  // Keeps `change` as the newest change, after the dropped redo branch.
  void Record(Change change);
  // Brings the table to the state after `change` (forward) or before it, putting back the
  // exact bytes it held; the entry concerned or a negative result.
  int32_t Apply(Change& change, bool forward);
  // The steps that lead from the table now to the state last saved or loaded.
  std::vector<PathStep> StepsToSaved() const;

  CPhraseTable& m_table;
  std::vector<Change> m_changes;
  std::ptrdiff_t m_done = 0;   // the changes before this position are done
  std::ptrdiff_t m_saved = 0;  // the position of the saved state, or kUnreachable
  // While the saved state is unreachable: the changes, dropped by a new change, that lead
  // from position m_branch of m_changes to it, in the order they were made.
  std::vector<Change> m_toSaved;
  std::ptrdiff_t m_branch = 0;
};
