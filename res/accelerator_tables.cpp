#include "platform/resources.h"
#include "res/resource_ids.h"
#include "res/resource_tables.h"

using platform::AcceleratorEntry;
using platform::AcceleratorScope;
using platform::AcceleratorTable;
using platform::kKeyDelete;
using platform::kModifierCtrl;
using platform::kModifierNone;
using platform::kModifierShift;
using platform::kNoControlId;

namespace {

// The main dialog's keys. Undo and redo act on the table only outside the boxes, where the
// same keys undo the typing; Delete removes an entry only from the list.
constexpr AcceleratorEntry kMainDialogKeys[] = {
    {'Z', kModifierCtrl, kIdCommandUndo, AcceleratorScope::kOutsideEditBoxes, kNoControlId},
    {'Z', kModifierCtrl | kModifierShift, kIdCommandRedo, AcceleratorScope::kOutsideEditBoxes,
     kNoControlId},
    {'Y', kModifierCtrl, kIdCommandRedo, AcceleratorScope::kOutsideEditBoxes, kNoControlId},
    {'S', kModifierCtrl, kIdCommandSave, AcceleratorScope::kDialog, kNoControlId},
    {kKeyDelete, kModifierNone, kIdCommandDeleteSelected, AcceleratorScope::kControl,
     kIdPhraseList},
};

constexpr AcceleratorTable kTables[] = {
    {kIdMainAccelerators, kMainDialogKeys},
};

}  // namespace

const std::span<const AcceleratorTable> kAcceleratorTables = kTables;
