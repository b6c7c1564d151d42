/*
 * Prepares the words of a command line for the parser and explains a parse that failed. Both
 * functions find the command's name first and leave commands other than get, add, set and del
 * alone. WithDashWordsAsValues then sorts the words behind the name into options and values, while
 * DashWordHint looks there for a "--" word it does not know.
 */
#include "cli/dash_arguments.h"

#include <algorithm>
#include <string_view>

namespace cli {

namespace {

// The options that take a value as the next word.
bool TakesValue(std::string_view word) {
  // An option with a value that is missing here would have its value sorted among the comps and
  // phrases.
  return word == "--file" || word == "--encoding";
}

bool IsEntryCommand(std::string_view word) {
  return word == "get" || word == "add" || word == "set" || word == "del";
}

// "-x", not "-", "--x" or the help option.
bool IsDashWord(std::string_view word) {
  return word.size() > 1 && word[0] == '-' && word[1] != '-' && word != "-h";
}

// The index of the command's name, or the size when there is none.
size_t CommandIndex(const std::vector<std::string>& arguments) {
  size_t at = 0;
  while (at < arguments.size() && arguments[at].starts_with('-')) {
    at += TakesValue(arguments[at]) ? 2 : 1;
  }
  // A last word such as "--file" without its value steps one past the end: one word gives 2, cut
  // back to 1.
  return std::min(at, arguments.size());
}

}  // namespace

std::vector<std::string> WithDashWordsAsValues(const std::vector<std::string>& arguments) {
  const size_t command = CommandIndex(arguments);
  if (command == arguments.size() || !IsEntryCommand(arguments[command])) return arguments;
  std::vector<std::string> options(arguments.begin(), arguments.begin() + command + 1);
  std::vector<std::string> values;
  bool moved = false;
  // "add -x hi --force" becomes "add --force -- -x hi": the options keep their order, and so do
  // the values.
  for (size_t at = command + 1; at < arguments.size(); ++at) {
    const std::string& word = arguments[at];
    if (word == "--") {
      values.insert(values.end(), arguments.begin() + at + 1, arguments.end());
      break;
    }
    if (IsDashWord(word) || !word.starts_with('-')) {
      moved = moved || IsDashWord(word);
      values.push_back(word);
      continue;
    }
    options.push_back(word);
    // Takes the value along unseen, so one that begins with "-" is not mistaken for a comp.
    if (TakesValue(word) && at + 1 < arguments.size()) options.push_back(arguments[++at]);
  }
  // Without a "-x" word the parser gets the words in the order they were typed.
  if (!moved) return arguments;
  options.emplace_back("--");
  options.insert(options.end(), values.begin(), values.end());
  return options;
}

std::string DashWordHint(const std::vector<std::string>& arguments) {
  const size_t command = CommandIndex(arguments);
  if (command == arguments.size() || !IsEntryCommand(arguments[command])) return "";
  const auto isUnknownOption = [](std::string_view word) {
    static constexpr std::string_view kKnown[] = {"--force",    "--replace", "--file",
                                                  "--encoding", "--help",    "--"};
    // Cuts at "=", so that "--file=a" is recognised as "--file".
    const std::string_view name = word.substr(0, word.find('='));
    return name.starts_with("--") &&
           std::find(std::begin(kKnown), std::end(kKnown), name) == std::end(kKnown);
  };
  if (std::none_of(arguments.begin() + command + 1, arguments.end(), isUnknownOption)) return "";
  return "A comp or phrase that begins with \"-\" goes after \"--\", as in: tarnel-phrases " +
         arguments[command] + " -- --x\n";
}

}  // namespace cli
