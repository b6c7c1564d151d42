#pragma once

#include <string>

namespace cli {

class FileText;

// Why CPhraseTable::ParseLine rejects `line` (one line as the reader hands it out, without its
// line end), in plain words; the rules are checked in the order ParseLine applies them. A
// character is shown as `text` has it.
std::string WhyLineIsRejected(const char* line, const FileText& text);

}  // namespace cli
