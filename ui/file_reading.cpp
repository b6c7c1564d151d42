/*
 * Shows the messages about the phrase file's encoding and turns the user's answer into a
 * TextEncoding. Each row of kReadings ties a button to its encoding, so AskForReading offers the
 * buttons and then finds the answer in the same rows.
 */
#include "ui/file_reading.h"

#include "platform/dialog.h"
#include "platform/message_box.h"
#include "res/resource_ids.h"

namespace {

struct ReadingButton {
  platform::QuestionButton button;
  TextEncoding encoding;
};

// The answers of the question, apart from the platform's kIdCancel.
constexpr ReadingButton kReadings[] = {
    {{kIdsButtonUtf8, 101}, TextEncoding::kUtf8},
    {{kIdsButtonGb18030, 102}, TextEncoding::kGb18030},
    {{kIdsButtonBig5, 103}, TextEncoding::kBig5},
};

}  // namespace

void TellAmbiguousReading(TextEncoding shown) {
  platform::ShowMessageBox(kIdsReadingAmbiguous, platform::MessageBoxStyle::kOk,
                           {EncodingName(shown)});
}

std::optional<TextEncoding> AskForReading(TextEncoding shown, bool typedSinceStart) {
  if (typedSinceStart) {
    platform::ShowMessageBox(kIdsReadingFixed, platform::MessageBoxStyle::kOk,
                             {EncodingName(shown)});
    return std::nullopt;
  }
  // Filled row by row: a reading added to kReadings needs a line here too.
  constexpr platform::QuestionButton kButtons[] = {
      kReadings[0].button,
      kReadings[1].button,
      kReadings[2].button,
      {kIdsButtonCancel, platform::kIdCancel},
  };
  const int answer = platform::AskQuestion(kIdsChooseReading, kButtons, {EncodingName(shown)});
  // Answer 102 gives kGb18030; kIdCancel must equal no row's result, so that it ends in nullopt.
  for (const ReadingButton& reading : kReadings) {
    if (answer == reading.button.result) return reading.encoding;
  }
  return std::nullopt;
}
