/*
 * Shows a modal message and turns the button pressed into a command id. The style picks a table of
 * buttons that is used twice: to fill the box, and to look up the result once it closes. Arguments
 * go into the text as bytes, before the whole is converted for display.
 */
#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <span>
#include <string>

#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/owner_window.h"
#include "platform/text_conversion.h"

namespace platform {

namespace {

struct BoxButton {
  QMessageBox::StandardButton button;
  const char* caption;  // also the button's object name, so that a test or a screen reader
                        // can find it
  int result;
};

constexpr BoxButton kOkButtons[] = {{QMessageBox::Ok, "OK", kIdOk}};
constexpr BoxButton kOkCancelButtons[] = {{QMessageBox::Ok, "OK", kIdOk},
                                          {QMessageBox::Cancel, "Cancel", kIdCancel}};
constexpr BoxButton kSaveButtons[] = {{QMessageBox::Save, "Save", kIdYes},
                                      {QMessageBox::Discard, "Don't Save", kIdNo},
                                      {QMessageBox::Cancel, "Cancel", kIdCancel}};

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
  return kOkButtons;
}

// `text` with each %1 to %9 replaced by that argument, in one pass, so that an argument that
// holds a "%2" stays as written.
std::string Substitute(const char* text, std::initializer_list<const char*> arguments) {
  std::string result;
  for (const char* p = text; *p != '\0'; ++p) {
    // %1 gives index 0 and %9 index 8; 9 marks anything else, which holds for at most nine
    // arguments. Reading p[1] stays inside the string, as p[0] is not its NUL.
    const size_t index = p[1] >= '1' && p[1] <= '9' ? static_cast<size_t>(p[1] - '1') : 9;
    if (p[0] == '%' && index < arguments.size()) {
      result += arguments.begin()[index];
      // Steps onto the digit, which the loop then passes. A placeholder without an argument is
      // copied as written: the single argument "x" turns "%1 of %2" into "x of %2".
      ++p;
    } else {
      result += *p;
    }
  }
  return result;
}

}  // namespace

int ShowMessageBox(int stringId, MessageBoxStyle style,
                   std::initializer_list<const char*> arguments) {
  const ResourceBundle& resources = Application::Current().Resources();
  const char* text = FindString(resources, stringId);
  QWidget* parent = OwnerWindow();

  const bool question = style != MessageBoxStyle::kOk;
  const std::string message = Substitute(text != nullptr ? text : "", arguments);
  QMessageBox box(question ? QMessageBox::Question : QMessageBox::Warning,
                  TextFromBytes(resources.version.productName),
                  TextFromBytes(message.data(), static_cast<qsizetype>(message.size())),
                  QMessageBox::NoButton, parent);
  // Otherwise the toolkit guesses the format, and an argument that looks like HTML would be shown
  // as markup.
  box.setTextFormat(Qt::PlainText);
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  const std::span<const BoxButton> buttons = ButtonsOf(style);
  for (const BoxButton& button : buttons) {
    QPushButton* added = box.addButton(button.button);
    added->setText(TextFromBytes(button.caption));
    added->setObjectName(TextFromBytes(button.caption));
  }
  box.setDefaultButton(buttons.front().button);
  box.exec();
  const QMessageBox::StandardButton chosen = box.standardButton(box.clickedButton());
  for (const BoxButton& button : buttons) {
    if (button.button == chosen) return button.result;
  }
  // No button matches when the box ended without one being pressed; that counts as cancelled, even
  // where the box has no Cancel button.
  return kIdCancel;
}

}  // namespace platform
