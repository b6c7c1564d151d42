/*
 * Shows message boxes with either a fixed set of buttons or the caller's own. ShowMessageBox
 * derives the buttons, default and Escape answer from a style, while AskQuestion takes them from
 * its list; both end in RunBox, which formats the text, blocks until the box closes and returns
 * the chosen result.
 */
#include "platform/message_box.h"

#include <string>
#include <vector>

#include "phrases/windows/wide_text.h"
#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/string_format.h"
#include "platform/win32/message_box_window.h"

namespace platform {

namespace {

// The buttons of a style, in their order; the first is the default. The captions are those
// the boxes have on every system.
std::vector<BoxButton> ButtonsOf(MessageBoxStyle style) {
  switch (style) {
    case MessageBoxStyle::kOk:
      return {{L"OK", kIdOk}};
    case MessageBoxStyle::kQuestionOkCancel:
      return {{L"OK", kIdOk}, {L"Cancel", kIdCancel}};
    case MessageBoxStyle::kQuestionSaveDiscardCancel:
      return {{L"Save", kIdYes}, {L"Don't Save", kIdNo}, {L"Cancel", kIdCancel}};
  }
  // Reached only by a value outside the enumeration; it keeps the list from being empty, which
  // front() in ShowMessageBox relies on.
  return {{L"OK", kIdOk}};
}

int RunBox(int stringId, BoxSign sign, std::vector<BoxButton> buttons, int defaultResult,
           std::optional<int> escapeResult, std::initializer_list<const char*> arguments) {
  MessageBoxWindow box(WideFromUtf8(Application::Current().Resources().version.productName),
                       WideFromUtf8(FormatString(stringId, arguments)), sign, std::move(buttons),
                       defaultResult, escapeResult);
  // This gives kIdCancel when the box cannot be shown, so even a box with only OK can return it.
  return box.Run();
}

}  // namespace

int ShowMessageBox(int stringId, MessageBoxStyle style,
                   std::initializer_list<const char*> arguments) {
  std::vector<BoxButton> buttons = ButtonsOf(style);
  // Both results are read here because the buttons are moved away in the call below.
  const int defaultResult = buttons.front().result;
  // Escape and the close box choose Cancel, or OK when that is the only button.
  const int escapeResult = buttons.size() == 1 ? buttons.front().result : kIdCancel;
  return RunBox(stringId, style == MessageBoxStyle::kOk ? BoxSign::kWarning : BoxSign::kQuestion,
                std::move(buttons), defaultResult, escapeResult, arguments);
}

int AskQuestion(int stringId, std::span<const QuestionButton> buttons,
                std::initializer_list<const char*> arguments) {
  const ResourceBundle& resources = Application::Current().Resources();
  std::vector<BoxButton> boxButtons;
  // Stays empty unless some button answers kIdCancel; Escape and the close box then do nothing.
  std::optional<int> escapeResult;
  for (const QuestionButton& button : buttons) {
    const char* caption = FindString(resources, button.captionId);
    boxButtons.push_back({WideFromUtf8(caption != nullptr ? caption : ""), button.result});
    if (button.result == kIdCancel) escapeResult = kIdCancel;
  }
  // Cancel is the default wherever it stands in the row. Without such a button none is marked as
  // default, and the box puts the focus on the first.
  return RunBox(stringId, BoxSign::kQuestion, std::move(boxButtons), kIdCancel, escapeResult,
                arguments);
}

}  // namespace platform
