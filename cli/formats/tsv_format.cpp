// Tab-separated values for spreadsheets: a header row, then comp<TAB>phrase on each line.
// Reading leaves the header row to ReadPhraseRecords.
#include "cli/formats/phrase_formats.h"
#include "cli/formats/plain_copy.h"

namespace cli {

namespace {

constexpr std::string_view kHeader = "comp\tphrase";

class TsvWriter : public PhraseWriter {
 public:
  explicit TsvWriter(TextSink& sink) : PhraseWriter(sink) {
    Put(kHeader);
    Put("\n");
  }

  void Write(std::string_view comp, std::string_view phrase) override {
    WriteLine(comp, phrase, false);
  }

 private:
  bool WritePlain(std::string_view comp, std::string_view phrase) override {
    return WriteLine(comp, phrase, true);
  }

  // With `plainOnly`, only a phrase that CopyPlain takes; whether it wrote the line.
  bool WriteLine(std::string_view comp, std::string_view phrase, bool plainOnly) {
    char* const start = Room(comp.size() + phrase.size() + 2);
    char* out = Copy(start, comp);
    *out++ = '\t';
    out = CopyPhrase(out, phrase, plainOnly, Copy);
    if (out == nullptr) {
      Added(start);
      return false;
    }
    *out++ = '\n';
    Added(out);
    return true;
  }

  const char* FormatRefusal(std::string_view, std::string_view, bool holdsTab) const override {
    if (holdsTab) return "the phrase holds a tab";
    return nullptr;
  }
};

}  // namespace

std::unique_ptr<PhraseWriter> MakeTsvWriter(TextSink& sink) {
  return std::make_unique<TsvWriter>(sink);
}

void ReadTsv(std::string_view text, ImportedRecords* imported) {
  ForEachLine(text, [&](std::string_view line, int64_t number) {
    if (line.empty()) return;
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos || line.find('\t', tab + 1) != std::string_view::npos) {
      imported->problems.push_back({number, "expected comp<TAB>phrase, one tab"});
      return;
    }
    imported->records.push_back({line.substr(0, tab), line.substr(tab + 1), number});
  });
}

}  // namespace cli
