#include "platform/resources.h"
#include "res/resource_ids.h"
#include "res/resource_tables.h"

using platform::AcceleratorEntry;
using platform::AcceleratorScope;
using platform::AcceleratorTable;
using platform::kKeyDelete;
using platform::kKeyF3;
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
    {'F', kModifierCtrl, kIdCommandFind, AcceleratorScope::kDialog, kNoControlId},
    {kKeyF3, kModifierNone, kIdCommandFindNext, AcceleratorScope::kDialog, kNoControlId},
    {kKeyF3, kModifierShift, kIdCommandFindPrevious, AcceleratorScope::kDialog, kNoControlId},
    {'E', kModifierCtrl, kIdCommandChooseReading, AcceleratorScope::kDialog, kNoControlId},
};

// The Find window repeats its search with the same keys as the main dialog.
constexpr AcceleratorEntry kFindDialogKeys[] = {
    {kKeyF3, kModifierNone, kIdCommandFindNext, AcceleratorScope::kDialog, kNoControlId},
    {kKeyF3, kModifierShift, kIdCommandFindPrevious, AcceleratorScope::kDialog, kNoControlId},
};

constexpr AcceleratorTable kTables[] = {
    {kIdMainAccelerators, kMainDialogKeys},
    {kIdFindAccelerators, kFindDialogKeys},
};

}  // namespace

const std::span<const AcceleratorTable> kAcceleratorTables = kTables;
