// fcitx5's QuickPhrase files: one entry a line, the key, one space and the phrase. fcitx5 reads
// the key up to the first blank and the phrase as the rest of the line, blanks around it
// trimmed.
#include <algorithm>

#include "cli/formats/phrase_formats.h"

namespace cli {

namespace {

constexpr std::string_view kBlanks = " \t";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

class Fcitx5Writer : public PhraseWriter {
 public:
  explicit Fcitx5Writer(TextSink& sink) : PhraseWriter(sink) {}

  void Write(std::string_view comp, std::string_view phrase) override {
    m_line.assign(comp);
    m_line.push_back(' ');
    m_line.append(phrase);
    m_line.push_back('\n');
    Put(m_line);
  }

 private:
  const char* FormatRefusal(std::string_view comp, std::string_view phrase) const override {
    if (comp.empty()) return "fcitx5 cannot carry an empty key";
    if (phrase.empty()) return "fcitx5 cannot carry an empty phrase";
    if (IsBlank(phrase.front()) || IsBlank(phrase.back())) {
      return "fcitx5 trims the blanks at the ends of the phrase";
    }
    return nullptr;
  }

  std::string m_line;  // kept, so that its room is made once
};

}  // namespace

std::unique_ptr<PhraseWriter> MakeFcitx5Writer(TextSink& sink) {
  return std::make_unique<Fcitx5Writer>(sink);
}

void ReadFcitx5(std::string_view text, ImportedRecords* imported) {
  ForEachLine(text, [&](std::string_view line, int64_t number) {
    const size_t keyStart = line.find_first_not_of(kBlanks);
    if (keyStart == std::string_view::npos) return;
    const size_t keyEnd = std::min(line.find_first_of(kBlanks, keyStart), line.size());
    const size_t phraseStart = line.find_first_not_of(kBlanks, keyEnd);
    if (phraseStart == std::string_view::npos) {
      imported->problems.push_back({number, "no phrase after the key"});
      return;
    }
    const size_t phraseEnd = line.find_last_not_of(kBlanks) + 1;
    imported->records.push_back({std::string(line.substr(keyStart, keyEnd - keyStart)),
                                 std::string(line.substr(phraseStart, phraseEnd - phraseStart)),
                                 number});
  });
}

}  // namespace cli
