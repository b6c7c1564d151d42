/*
 * Builds a message fragment from the copy's path and size: 1 gives "(1 byte)", 0 gives "(0
 * bytes)".
 */
#include "cli/unfinished_save_text.h"

namespace cli {

std::string UnfinishedSaveText(const UnfinishedSaveCopy& copy) {
  return "a Save that did not finish left the file's earlier contents in " + copy.path + " (" +
         std::to_string(copy.size) + (copy.size == 1 ? " byte)" : " bytes)");
}

}  // namespace cli
