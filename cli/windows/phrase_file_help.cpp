#include "cli/phrase_file_help.h"

#include "tarnel_version.h"

namespace cli {

// A Windows user knows the folders by their environment variables, which cmd.exe expands.
std::string PhraseFileHelp() {
  return "\nThe phrase file is userdef.txt beside tarnel-phrases.exe when that folder can be "
         "written, otherwise, and always for a copy under Program Files, "
         "%APPDATA%\\" TARNEL_PRODUCT_NAME
         "\\userdef.txt.\nExamples:\n"
         "  tarnel-phrases check\n"
         "  tarnel-phrases --file \"%APPDATA%\\" TARNEL_PRODUCT_NAME
         "\\userdef.txt\" list --prefix ab\n"
         "  tarnel-phrases export --to rime \"%USERPROFILE%\\Desktop\\phrases.txt\"\n";
}

}  // namespace cli
