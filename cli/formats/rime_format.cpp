// Rime's custom_phrase.txt: a header of comment lines, then one entry a line,
// phrase<TAB>code<TAB>weight, the weight optional. Rime's dictionaries (*.dict.yaml) have the
// same lines after a YAML header between "---" and "...", which reading passes over; their codes
// may separate syllables with spaces.
#include <utility>

#include "cli/formats/phrase_formats.h"
#include "cli/formats/plain_copy.h"

namespace cli {

namespace {

constexpr std::string_view kHeader =
    "# Rime table\n"
    "#@/db_name\tcustom_phrase.txt\n"
    "#@/db_type\ttabledb\n";

class RimeWriter : public PhraseWriter {
 public:
  explicit RimeWriter(TextSink& sink) : PhraseWriter(sink) { Put(kHeader); }

  void Write(std::string_view comp, std::string_view phrase) override {
    WriteLine(comp, phrase, false);
  }

 private:
  bool WritePlain(std::string_view comp, std::string_view phrase) override {
    return !comp.empty() && !phrase.empty() && phrase.front() != '#' &&
           WriteLine(comp, phrase, true);
  }

  // With `plainOnly`, only a phrase that CopyPlain takes; whether it wrote the line.
  bool WriteLine(std::string_view comp, std::string_view phrase, bool plainOnly) {
    static constexpr std::string_view kWeightAndEnd = "\t1\n";
    char* const start = Room(phrase.size() + comp.size() + 1 + kWeightAndEnd.size());
    char* out = CopyPhrase(start, phrase, plainOnly, Copy);
    if (out == nullptr) {
      Added(start);
      return false;
    }
    *out++ = '\t';
    out = Copy(out, comp);
    Added(Copy(out, kWeightAndEnd));
    return true;
  }

  const char* FormatRefusal(std::string_view comp, std::string_view phrase,
                            bool holdsTab) const override {
    if (comp.empty()) return "rime cannot carry an empty code";
    if (phrase.empty()) return "rime cannot carry an empty phrase";
    if (holdsTab) return "the phrase holds a tab";
    // The phrase begins the line, and a line that begins with "#" is a comment.
    if (phrase.front() == '#') return "rime reads a line beginning with \"#\" as a comment";
    return nullptr;
  }
};

}  // namespace

std::unique_ptr<PhraseWriter> MakeRimeWriter(TextSink& sink) {
  return std::make_unique<RimeWriter>(sink);
}

void ReadRime(std::string_view text, ImportedRecords* imported) {
  bool inYamlHeader = false;
  bool beforeFirstRecord = true;
  ForEachLine(text, [&](std::string_view line, int64_t number) {
    if (inYamlHeader) {
      inYamlHeader = line != "...";
      return;
    }
    if (line.empty() || line[0] == '#') return;
    if (std::exchange(beforeFirstRecord, false) && line == "---") {
      inYamlHeader = true;
      return;
    }
    const size_t firstTab = line.find('\t');
    if (firstTab == std::string_view::npos) {
      imported->problems.push_back({number, "expected phrase<TAB>code, found no tab"});
      return;
    }
    const std::string_view rest = line.substr(firstTab + 1);
    const size_t secondTab = rest.find('\t');
    const std::string_view code = rest.substr(0, secondTab);
    if (secondTab != std::string_view::npos &&
        rest.find('\t', secondTab + 1) != std::string_view::npos) {
      imported->problems.push_back(
          {number, "expected phrase<TAB>code<TAB>weight, found more tabs"});
      return;
    }
    imported->records.push_back({code, line.substr(0, firstTab), number});
  });
}

}  // namespace cli
