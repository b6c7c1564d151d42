#pragma once

#include <string>

namespace cli {

// Why CPhraseTable::ParseLine rejects `line` (one line as the reader hands it out, without its
// line end), in plain words; the rules are checked in the order ParseLine applies them.
std::string WhyLineIsRejected(const char* line);

}  // namespace cli
