#pragma once

#include <string>

namespace cli {

// Asks a running fcitx5 on the user's session bus to read its quick phrases again. True when
// one answered that it did; otherwise false with `why` set (none is running, there is no
// session bus, it refused). Never starts an fcitx5 that is not running.
bool ReloadFcitx5QuickPhrases(std::string* why);

}  // namespace cli
