#include "cli/utf8_check.h"

#include "phrases/utf8.h"

namespace cli {

// The cross build has no vector library for this.
bool IsValidLongUtf8(std::string_view text) {
  return IsValidUtf8(text);
}

}  // namespace cli
