#include "cli/formats/phrase_formats.h"

#include "phrases/utf8.h"

namespace cli {

namespace {

// Each format's name, writer and reader, in the order of PhraseFormat.
struct FormatFunctions {
  const char* name;
  std::unique_ptr<PhraseWriter> (*makeWriter)(TextSink& sink);
  void (*read)(std::string_view text, ImportedRecords* imported);
};

constexpr FormatFunctions kFormats[] = {
    {"fcitx5", MakeFcitx5Writer, ReadFcitx5}, {"rime", MakeRimeWriter, ReadRime},
    {"tsv", MakeTsvWriter, ReadTsv},          {"csv", MakeCsvWriter, ReadCsv},
    {"json", MakeJsonWriter, ReadJson},
};

const FormatFunctions& FunctionsOf(PhraseFormat format) {
  return kFormats[static_cast<size_t>(format)];
}

}  // namespace

std::vector<std::string> PhraseFormatNames() {
  std::vector<std::string> names;
  for (const FormatFunctions& format : kFormats) names.emplace_back(format.name);
  return names;
}

bool FormatFromName(std::string_view name, PhraseFormat* format) {
  for (size_t i = 0; i < std::size(kFormats); ++i) {
    if (name == kFormats[i].name) {
      *format = static_cast<PhraseFormat>(i);
      return true;
    }
  }
  return false;
}

const char* PhraseWriter::Refusal(std::string_view comp, std::string_view phrase) const {
  // A line break would make two records, or one the next reader splits.
  if (phrase.find('\n') != std::string_view::npos || phrase.find('\r') != std::string_view::npos) {
    return "the phrase holds a line break";
  }
  return FormatRefusal(comp, phrase);
}

std::unique_ptr<PhraseWriter> MakePhraseWriter(PhraseFormat format, TextSink& sink) {
  return FunctionsOf(format).makeWriter(sink);
}

ImportedRecords ReadPhraseRecords(PhraseFormat format, std::string_view text) {
  // Spreadsheets and editors on other systems often begin UTF-8 with a byte-order mark.
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  ImportedRecords imported;
  FunctionsOf(format).read(text, &imported);
  return imported;
}

}  // namespace cli
