#include "cli/phrase_file_help.h"

namespace cli {

// The manual page tells where the file is, among the XDG base directories.
std::string PhraseFileHelp() {
  return "";
}

}  // namespace cli
