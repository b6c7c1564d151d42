#pragma once

#include "platform/geometry.h"

namespace platform {

// Where a control of a resizable dialog stands when the dialog is `change` larger than its
// template (smaller for negative values), as the dialog's DialogLayout says: a control that
// lies wholly right of `stretch`'s x moves by the change in width, one that crosses it grows
// by it, one left of it stays; the same holds downwards for `stretch`'s y. What would
// stretch shrinks no further than to nothing. All in pixels.
Rect StretchGeometry(const Rect& templateGeometry, Point stretch, Size change);

}  // namespace platform
