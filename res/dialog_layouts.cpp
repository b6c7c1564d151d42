#include "platform/resources.h"
#include "res/resource_ids.h"
#include "res/resource_tables.h"

namespace {

// The main dialog: the list takes the room, both ways; the buttons on the right keep to the
// right edge, the boxes and Add to the bottom, and the phrase box grows with the width. The
// lines run through the list, left of the buttons and above the boxes.
constexpr platform::DialogLayout kLayouts[] = {
    {kIdMainDialog, 340, 250},
};

}  // namespace

const std::span<const platform::DialogLayout> kDialogLayouts = kLayouts;
