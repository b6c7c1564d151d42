// fcitx5's QuickPhrase files: one entry a line, the key, one space and the phrase. fcitx5 trims
// the line's white space, takes the key up to the first white space and the phrase from the
// next character on. A phrase that begins and ends with a double quote loses the two quotes, and
// inside it `\"` stands for a quote; in every phrase `\\` stands for a backslash and `\n` for a
// line break, and a line with any other backslash (one at the end too) gives no phrase at all.
#include <algorithm>
#include <optional>

#include "cli/formats/phrase_formats.h"
#include "cli/formats/plain_copy.h"
#include "phrases/utf8.h"

namespace cli {

namespace {

// What fcitx5 trims from a line and splits the key from the phrase at.
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

bool IsWhiteSpace(char c) {
  return kWhiteSpace.find(c) != std::string_view::npos;
}

bool IsQuoted(std::string_view phrase) {
  return phrase.size() >= 2 && phrase.front() == '"' && phrase.back() == '"';
}

class Fcitx5Writer : public PhraseWriter {
 public:
  explicit Fcitx5Writer(TextSink& sink) : PhraseWriter(sink) {}

  void Write(std::string_view comp, std::string_view phrase) override {
    // The phrase at most twice its length, in quotes.
    char* out = Room(comp.size() + 2 * phrase.size() + 4);
    out = Copy(out, comp);
    *out++ = ' ';
    // Quotes keep the blanks at the ends that the trimming would take, and the quotes of a
    // phrase that has its own at both ends.
    const bool quoted =
        IsWhiteSpace(phrase.front()) || IsWhiteSpace(phrase.back()) || IsQuoted(phrase);
    if (quoted) *out++ = '"';
    out = CopyEscaped(out, phrase, quoted);
    if (quoted) *out++ = '"';
    *out++ = '\n';
    Added(out);
  }

 private:
  // A phrase without backslashes and quotes, with no white space at its ends (the rest of
  // fcitx5's white space is control characters), goes in unquoted as it is.
  bool WritePlain(std::string_view comp, std::string_view phrase) override {
    if (comp.empty() || phrase.empty() || phrase.front() == ' ' || phrase.back() == ' ') {
      return false;
    }
    char* const start = Room(comp.size() + phrase.size() + 2);
    char* out = Copy(start, comp);
    *out++ = ' ';
    if (!CopyPlain<'\\', '"'>(out, phrase)) {
      Added(start);
      return false;
    }
    out += phrase.size();
    *out++ = '\n';
    Added(out);
    return true;
  }

  const char* FormatRefusal(std::string_view comp, std::string_view phrase, bool) const override {
    if (comp.empty()) return "fcitx5 cannot carry an empty key";
    if (phrase.empty()) return "fcitx5 cannot carry an empty phrase";
    return nullptr;
  }

  // `phrase` at `out` with a backslash before each backslash and, when `quoted`, before each
  // quote; the end of it. The runs between them go in whole: most phrases have neither.
  static char* CopyEscaped(char* out, std::string_view phrase, bool quoted) {
    while (!phrase.empty()) {
      const size_t stop = std::min(phrase.find('\\'), quoted ? phrase.find('"') : phrase.npos);
      if (stop == phrase.npos) return Copy(out, phrase);
      out = Copy(out, phrase.substr(0, stop));
      *out++ = '\\';
      *out++ = phrase[stop];
      phrase.remove_prefix(stop + 1);
    }
    return out;
  }
};

// The phrase fcitx5 reads from the rest of a line after the key, or none, with the reason in
// `problem`. Without escapes the phrase is a part of `written`; with them it is decoded and
// kept in `imported`.
std::optional<std::string_view> DecodePhrase(std::string_view written, ImportedRecords* imported,
                                             std::string* problem) {
  const bool quoted = IsQuoted(written);
  if (quoted) written = written.substr(1, written.size() - 2);
  if (written.find('\\') == std::string_view::npos) return written;
  std::string decoded;
  for (size_t at = 0; at < written.size(); ++at) {
    if (written[at] != '\\') {
      decoded.push_back(written[at]);
      continue;
    }
    if (++at == written.size()) {
      *problem =
          "fcitx5 reads no phrase from a line that ends in a lone \"\\\" (\"\\\\\" "
          "stands for a backslash)";
      return std::nullopt;
    }
    const char escaped = written[at];
    if (escaped == '\\' || (quoted && escaped == '"')) {
      decoded.push_back(escaped);
    } else if (escaped == 'n') {
      decoded.push_back('\n');
    } else {
      *problem = std::string("fcitx5 reads no phrase from a line with \"\\") + escaped +
                 "\", which stands for nothing (\"\\\\\" stands for a backslash)";
      return std::nullopt;
    }
  }
  return imported->Keep(std::move(decoded));
}

}  // namespace

std::unique_ptr<PhraseWriter> MakeFcitx5Writer(TextSink& sink) {
  return std::make_unique<Fcitx5Writer>(sink);
}

void ReadFcitx5(std::string_view text, ImportedRecords* imported) {
  ForEachLine(text, [&](std::string_view line, int64_t number) {
    const size_t keyStart = line.find_first_not_of(kWhiteSpace);
    if (keyStart == std::string_view::npos || line == kInstalledFileMark) return;
    line = line.substr(keyStart, line.find_last_not_of(kWhiteSpace) + 1 - keyStart);
    const size_t keyEnd = std::min(line.find_first_of(kWhiteSpace), line.size());
    const size_t phraseStart = line.find_first_not_of(kWhiteSpace, keyEnd);
    if (phraseStart == std::string_view::npos) {
      imported->problems.push_back({number, "no phrase after the key"});
      return;
    }
    if (!IsValidUtf8(line)) {
      imported->problems.push_back({number, "fcitx5 reads no line that is not UTF-8"});
      return;
    }
    std::string problem;
    const std::optional<std::string_view> phrase =
        DecodePhrase(line.substr(phraseStart), imported, &problem);
    if (!phrase) {
      imported->problems.push_back({number, problem});
      return;
    }
    imported->records.push_back({line.substr(0, keyEnd), *phrase, number});
  });
}

}  // namespace cli
