/*
 * Answers an information option and exits with its status, or else runs the phrase application.
 */
#include <optional>

#include "ui/command_line.h"
#include "ui/phrase_app.h"

int main(int argc, char** argv) {
  if (const std::optional<int> status = AnswerInformationOption(argc, argv, stdout)) {
    return *status;
  }
  CPhraseApp application;
  return application.Run(argc, argv);
}
