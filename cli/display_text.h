#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cli {

// UTF-8 `bytes` as a person can safely read them on a terminal: characters as they are, and
// control characters and bytes that are no UTF-8 as escapes (\t, \r, \0, \x1B), so that nothing
// in a file can move the cursor or reprogram the terminal; the controls of bidirectional text
// (U+202E and its kind) as \u202E, so that nothing shows in another order than it is. At most
// `maxCharacters` characters and escapes when it is not 0; a text cut there ends in "…".
std::string DisplayText(std::string_view bytes, size_t maxCharacters = 0);
// The same, appended to `shown`. With `knownUtf8` the bytes are known to be UTF-8, so that only
// control characters are looked for.
void AppendDisplayText(std::string* shown, std::string_view bytes, size_t maxCharacters = 0,
                       bool knownUtf8 = false);

// Whether AppendDisplayText, without a limit, appends `bytes` as they are.
bool DisplaysUnchanged(std::string_view bytes, bool knownUtf8 = false);

// `bytes` as AppendDisplayText shows them, but for tabs and line ends, which stay: for the
// output of a format whose layout they are, when it goes to a terminal.
void AppendForTerminal(std::string* shown, std::string_view bytes);

// `text` between double quotes, as messages show a comp or a phrase.
std::string InQuotes(std::string_view text);

// How long a line shown in a finding may be before it is cut.
inline constexpr size_t kShownLineCharacters = 60;

}  // namespace cli
