#pragma once

namespace platform {

enum class MessageBoxStyle {
  kOk,                // a notice, with a warning sign
  kQuestionOkCancel,  // a question answered with OK or Cancel
};

// Shows the string-table text `stringId` in a modal box over the active window and returns
// kIdOk or kIdCancel (dialog.h) for the button chosen; Escape chooses Cancel, or OK when
// that is the only button.
int ShowMessageBox(int stringId, MessageBoxStyle style);

}  // namespace platform
