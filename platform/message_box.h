#pragma once

#include <initializer_list>
#include <span>

namespace platform {

enum class MessageBoxStyle {
  kOk,                         // a notice, with a warning sign
  kQuestionOkCancel,           // a question answered with OK or Cancel
  kQuestionSaveDiscardCancel,  // unsaved changes: Save, Don't Save or Cancel
};

// Shows the string-table text `stringId` in a modal box over the active window and returns
// the button chosen: kIdOk or kIdCancel (dialog.h), and for the save question kIdYes for
// Save and kIdNo for Don't Save. Escape and the close box choose Cancel, or OK when that is
// the only button. The text is formatted with the arguments as by FormatString
// (string_format.h).
int ShowMessageBox(int stringId, MessageBoxStyle style,
                   std::initializer_list<const char*> arguments = {});

// A button of a question whose answers are the application's own.
struct QuestionButton {
  int captionId;  // the string-table text on the button
  int result;     // what AskQuestion returns when the button is chosen
};

// Asks the string-table question `stringId`, with %1 to %9 replaced as by ShowMessageBox, in
// a modal box with `buttons` in their order, and returns the result of the button chosen.
// The button whose result is kIdCancel is the default, and Escape and the close box choose
// it, so that a key pressed in haste changes nothing.
int AskQuestion(int stringId, std::span<const QuestionButton> buttons,
                std::initializer_list<const char*> arguments = {});

}  // namespace platform
