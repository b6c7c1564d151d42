/*
 * Shows modal message boxes and returns the result code of the button chosen. ShowMessageBox takes
 * its buttons from fixed tables by style, AskQuestion builds them from the caller's list, and both
 * hand them to RunBox, which formats the text, runs the box over the owner window and maps the
 * clicked button back to its result.
 */
#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <span>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/qt/owner_window.h"
#include "platform/qt/text_conversion.h"
#include "platform/string_format.h"

namespace platform {

namespace {

struct BoxButton {
  const char* caption;  // also the button's object name, so that a test or a screen reader
                        // can find it
  QMessageBox::ButtonRole role;
  int result;
};

// The only button is also the escape button, so closing this box with Escape returns kIdOk too.
constexpr BoxButton kOkButtons[] = {{"OK", QMessageBox::AcceptRole, kIdOk}};
constexpr BoxButton kOkCancelButtons[] = {{"OK", QMessageBox::AcceptRole, kIdOk},
                                          {"Cancel", QMessageBox::RejectRole, kIdCancel}};
constexpr BoxButton kSaveButtons[] = {{"Save", QMessageBox::AcceptRole, kIdYes},
                                      {"Don't Save", QMessageBox::DestructiveRole, kIdNo},
                                      {"Cancel", QMessageBox::RejectRole, kIdCancel}};

// The buttons of a style; the first is the default.
std::span<const BoxButton> ButtonsOf(MessageBoxStyle style) {
  switch (style) {
    case MessageBoxStyle::kOk:
      return kOkButtons;
    case MessageBoxStyle::kQuestionOkCancel:
      return kOkCancelButtons;
    case MessageBoxStyle::kQuestionSaveDiscardCancel:
      return kSaveButtons;
  }
  // Reached only by a style value without a case, which gets the single OK button.
  return kOkButtons;
}

// Shows text `stringId` with `buttons` and returns the result of the one chosen; Escape and
// the close box choose the button whose result is kIdCancel, or the only one.
int RunBox(int stringId, QMessageBox::Icon icon, std::span<const BoxButton> buttons,
           int defaultResult, std::initializer_list<const char*> arguments) {
  const std::string message = FormatString(stringId, arguments);
  QMessageBox box(icon, TextFromBytes(Application::Current().Resources().version.productName),
                  TextFromBytes(message.data(), static_cast<qsizetype>(message.size())),
                  QMessageBox::NoButton, OwnerWindow());
  // Arguments put into the message may hold characters such as "<", which must show as they are.
  box.setTextFormat(Qt::PlainText);
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Kept in step with `buttons`, so that an index found in one is valid in the other, wherever the
  // platform's style places the buttons on the screen.
  std::vector<QPushButton*> added;
  for (const BoxButton& button : buttons) {
    QPushButton* pushButton = box.addButton(TextFromBytes(button.caption), button.role);
    pushButton->setObjectName(TextFromBytes(button.caption));
    if (button.result == defaultResult) box.setDefaultButton(pushButton);
    if (button.result == kIdCancel || buttons.size() == 1) box.setEscapeButton(pushButton);
    added.push_back(pushButton);
  }
  box.exec();
  // Buttons added by caption and role have no standard code to compare, so the clicked one is
  // found by its pointer.
  for (size_t index = 0; index < added.size(); ++index) {
    if (box.clickedButton() == added[index]) return buttons[index].result;
  }
  return kIdCancel;
}

}  // namespace

int ShowMessageBox(int stringId, MessageBoxStyle style,
                   std::initializer_list<const char*> arguments) {
  const std::span<const BoxButton> buttons = ButtonsOf(style);
  // A style with a single OK only tells something and shows the warning icon; those offering a
  // choice show the question icon.
  const QMessageBox::Icon icon =
      style == MessageBoxStyle::kOk ? QMessageBox::Warning : QMessageBox::Question;
  return RunBox(stringId, icon, buttons, buttons.front().result, arguments);
}

int AskQuestion(int stringId, std::span<const QuestionButton> buttons,
                std::initializer_list<const char*> arguments) {
  const ResourceBundle& resources = Application::Current().Resources();
  std::vector<BoxButton> boxButtons;
  for (const QuestionButton& button : buttons) {
    const char* caption = FindString(resources, button.captionId);
    // A caption missing from the resources leaves the button blank but keeps it, so its result can
    // still be chosen.
    boxButtons.push_back(
        {caption != nullptr ? caption : "",
         button.result == kIdCancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole,
         button.result});
  }
  // The cancelling button is the default, so that Enter does not pick one of the other answers. If
  // no button has kIdCancel, RunBox sets no default itself.
  return RunBox(stringId, QMessageBox::Question, boxButtons, kIdCancel, arguments);
}

}  // namespace platform
