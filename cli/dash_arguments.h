#pragma once

#include <string>
#include <vector>

namespace cli {

// The arguments of get, add, set and del (the program's name left out) with every "-x" word
// that is no option of theirs moved behind a "--", so that the parser takes it for the comp or
// the phrase it is: a comp may begin with "-". Words that begin with "--" stay options (a
// mistyped option is no comp); such a comp still needs "--" before it. Other commands'
// arguments come back as they are.
std::vector<std::string> WithDashWordsAsValues(const std::vector<std::string>& arguments);

// What a failed parse of `arguments` adds to its message: how to give a comp or phrase that
// begins with "-", when one of them may be the cause; else empty.
std::string DashWordHint(const std::vector<std::string>& arguments);

}  // namespace cli
