/*
 * Finds the accelerator entry that a key press triggers. Entries are tried in table order, so
 * where several match, the earlier one wins.
 */
#include "platform/accelerator.h"

namespace platform {

namespace {
bool FocusAllows(const AcceleratorEntry& entry, const KeyPress& press) {
  switch (entry.scope) {
    case AcceleratorScope::kDialog:
      return true;
    case AcceleratorScope::kOutsideEditBoxes:
      return !press.focusInEditBox;
    case AcceleratorScope::kControl:
      return press.focusControlId == entry.controlId;
  }
  return false;
}
}  // namespace

const AcceleratorEntry* MatchAccelerator(const AcceleratorTable& table, const KeyPress& press) {
  // Without this check, a press that no accelerator can name would match an entry whose key is 0.
  if (press.key == 0) return nullptr;
  for (const AcceleratorEntry& entry : table.entries) {
    if (entry.key == press.key && entry.modifiers == press.modifiers && FocusAllows(entry, press)) {
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace platform
