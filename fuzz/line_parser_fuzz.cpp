// The line parser: a line it accepts is made of the comp, blanks, "=", blanks and the phrase,
// and written back as comp " = " phrase it parses to the same entry. A rejected line
// allocates nothing.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "container/allocation.h"
#include "fuzz_support.h"
#include "phrases/phrase_table.h"

namespace {

// The longest line that the loader's buffer hands to the parser.
constexpr size_t kLongestLine = CPhraseTable::kLinePieceBytes;

struct ParsedLine {
  bool accepted;
  std::string comp;
  std::string phrase;
};

ParsedLine Parse(const std::string& line) {
  PhraseEntry entry;
  std::memset(&entry, 0, sizeof(entry));
  allocation::Disarm();
  const int32_t accepted = CPhraseTable::ParseLine(line.c_str(), &entry);
  const uint64_t allocations = allocation::Disarm();
  if (accepted != 1) {
    Require(accepted == 0, "ParseLine answered neither 1 nor 0");
    Require(allocations == 0, "a rejected line allocated");
    return {false, "", ""};
  }
  Require(allocations == 1, "an accepted line made other than one phrase copy");
  Require(entry.compLen >= 0 && entry.compLen <= CPhraseTable::kMaxCompLen, "comp length");
  Require(entry.phraseLen >= 0 && entry.phraseLen <= CPhraseTable::kMaxPhraseLen, "phrase length");
  Require(std::strlen(entry.comp) == static_cast<size_t>(entry.compLen), "comp is not ended");
  Require(std::strlen(entry.phrase) == static_cast<size_t>(entry.phraseLen),
          "phrase length disagrees with its text");
  ParsedLine parsed{true, std::string(entry.comp, static_cast<size_t>(entry.compLen)),
                    std::string(entry.phrase, static_cast<size_t>(entry.phraseLen))};
  std::free(entry.phrase);
  return parsed;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  std::string line(input.Bytes(kLongestLine));
  line.resize(std::strlen(line.c_str()));  // the parser sees a line up to its first NUL

  const ParsedLine parsed = Parse(line);
  if (!parsed.accepted) return 0;

  for (const char c : parsed.comp) Require(CPhraseTable::IsCompChar(c) == 1, "comp byte");
  Require(parsed.phrase.empty() || !IsBlank(parsed.phrase[0]), "phrase starts with a blank");
  // Between the comp at the front and the phrase at the back: blanks, one "=", blanks.
  Require(
      line.size() >= parsed.comp.size() + 1 + parsed.phrase.size() &&
          line.compare(0, parsed.comp.size(), parsed.comp) == 0 &&
          line.compare(line.size() - parsed.phrase.size(), std::string::npos, parsed.phrase) == 0,
      "comp and phrase are not the ends of the line");
  const std::string_view middle = std::string_view(line).substr(
      parsed.comp.size(), line.size() - parsed.comp.size() - parsed.phrase.size());
  size_t equalsSigns = 0;
  for (const char c : middle) {
    Require(c == '=' || IsBlank(c), "the separator holds more than blanks and \"=\"");
    equalsSigns += c == '=' ? 1 : 0;
  }
  Require(equalsSigns == 1, "the separator does not hold exactly one \"=\"");

  const ParsedLine again = Parse(parsed.comp + " = " + parsed.phrase);
  Require(again.accepted, "the written form of an accepted line is rejected");
  Require(again.comp == parsed.comp && again.phrase == parsed.phrase,
          "the written form parses to another entry");
  return 0;
}
