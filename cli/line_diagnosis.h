#pragma once

#include <string>
#include <string_view>

namespace cli {

class FileText;

// Why CPhraseTable::ParseLine rejects `line` (one line as the reader hands it out, without its
// line end), in plain words; the rules are checked in the order ParseLine applies them. A
// character is shown as `text` has it.
std::string WhyLineIsRejected(const char* line, const FileText& text);

// Why `comp` breaks the comp rule, in the words WhyLineIsRejected uses, with a character shown as
// `text` has it; empty when it keeps the rule.
std::string WhyCompIsInvalid(std::string_view comp, const FileText& text);

}  // namespace cli
