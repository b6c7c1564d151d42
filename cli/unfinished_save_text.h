#pragma once

#include <string>

#include "phrases/unfinished_save.h"

namespace cli {

// That a Save of the file did not finish and left the file's earlier contents in `copy`, and
// its size, for a message.
std::string UnfinishedSaveText(const UnfinishedSaveCopy& copy);

// What puts those contents back, for the end of such a message.
inline constexpr char kRestoreHint[] = "tarnel-phrases restore puts them back";

}  // namespace cli
