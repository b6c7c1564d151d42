#pragma once

#include "platform/win32/windows_api.h"

namespace platform {

// Gives a message of the thread's queue to the dialog whose window it is for, as a dialog's
// own loop would: a key press to the dialog's accelerators first, and then, for a modeless
// dialog, to the dialog manager (Tab, Enter, Escape, mnemonics); and a message box's own
// keys to the box. Returns true when the
// message was used up and is not to be dispatched.
bool PreTranslateDialogMessage(MSG& message);

// From now on, the modal loops of the calling thread (a modal dialog's, a message box's) give
// each message to PreTranslateDialogMessage before they handle it, so that the accelerators
// of a modal dialog and the keys of a modeless one beside it keep working. Once per thread.
void FilterModalLoopMessages();

}  // namespace platform
