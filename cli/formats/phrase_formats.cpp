#include "cli/formats/phrase_formats.h"

namespace cli {

bool FormatFromName(std::string_view name, PhraseFormat* format) {
  static constexpr PhraseFormat kFormats[] = {PhraseFormat::kFcitx5, PhraseFormat::kRime,
                                              PhraseFormat::kTsv, PhraseFormat::kCsv,
                                              PhraseFormat::kJson};
  for (size_t i = 0; i < std::size(kFormats); ++i) {
    if (name == kFormatNames[i]) {
      *format = kFormats[i];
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
  switch (format) {
    case PhraseFormat::kFcitx5:
      return MakeFcitx5Writer(sink);
    case PhraseFormat::kRime:
      return MakeRimeWriter(sink);
    case PhraseFormat::kTsv:
      return MakeTsvWriter(sink);
    case PhraseFormat::kCsv:
      return MakeCsvWriter(sink);
    case PhraseFormat::kJson:
      return MakeJsonWriter(sink);
  }
  return nullptr;
}

ImportedRecords ReadPhraseRecords(PhraseFormat format, std::string_view text) {
  ImportedRecords imported;
  switch (format) {
    case PhraseFormat::kFcitx5:
      ReadFcitx5(text, &imported);
      break;
    case PhraseFormat::kRime:
      ReadRime(text, &imported);
      break;
    case PhraseFormat::kTsv:
      ReadTsv(text, &imported);
      break;
    case PhraseFormat::kCsv:
      ReadCsv(text, &imported);
      break;
    case PhraseFormat::kJson:
      ReadJson(text, &imported);
      break;
  }
  return imported;
}

}  // namespace cli
