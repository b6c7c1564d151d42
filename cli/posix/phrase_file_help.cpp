#include "cli/phrase_file_help.h"

namespace cli {

// The manual page tells where the file is, among the directories of the XDG specification.
std::string PhraseFileHelp() {
  return "";
}

}  // namespace cli
