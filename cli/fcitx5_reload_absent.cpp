// The reload where the build has no D-Bus library (a Windows build, say): fcitx5 reads the
// phrases when it starts.
#include "cli/fcitx5_reload.h"

namespace cli {

bool ReloadFcitx5QuickPhrases(std::string* why) {
  *why = "this build of tarnel-phrases cannot reach fcitx5 over D-Bus";
  return false;
}

}  // namespace cli
