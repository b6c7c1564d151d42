#pragma once

#include <cstdint>

#include "platform/resources.h"

namespace platform {

// A key press as an accelerator table sees it, and where the focus was.
struct KeyPress {
  int key;             // as AcceleratorEntry::key; 0 for a key no accelerator can name
  uint32_t modifiers;  // AcceleratorModifier bits
  int focusControlId;  // kNoControlId when no control of the dialog has the focus
  bool focusInEditBox;
};

// The first entry of `table` that the key press matches: the same key, exactly the same
// modifiers, and the focus where the entry's scope allows. Null when none does.
const AcceleratorEntry* MatchAccelerator(const AcceleratorTable& table, const KeyPress& press);

}  // namespace platform
