#pragma once

#include <span>
#include <vector>

#include "phrases/phrase_table.h"
#include "ui/undo_history.h"

// The editor's changes since the phrase file was last loaded or saved, put into the file's
// entries as another program left them, so that a Save keeps both sides' work.

// Puts each of `changes` into `file` where the file holds the comp as the editor found it;
// where it already holds what the editor made of it, nothing is to do. The rest, comps that
// another program changed otherwise, are added to `conflicts` and keep the file's entry.
// False when memory ran out, and then `file` is partly merged.
bool MergeChanges(CPhraseTable& file, std::span<const UndoHistory::NetChange> changes,
                  std::vector<UndoHistory::NetChange>& conflicts);
// Gives each comp of `changes` in `file` the editor's phrase, or removes it where the editor
// removed it. False when memory ran out, and then `file` is partly changed.
bool TakeEditorsSide(CPhraseTable& file, std::span<const UndoHistory::NetChange> changes);
