#include "cli/formats/phrase_formats.h"

#include "phrases/byte_vectors.h"
#include "phrases/utf8.h"

namespace cli {

namespace {

// Each format's name and what it can do: a format is written when it has a writer and read
// when it has a reader, so a row leaves out what its format cannot do.
struct FormatFunctions {
  PhraseFormat format;
  const char* name;
  std::unique_ptr<PhraseWriter> (*makeWriter)(TextSink& sink) = nullptr;
  void (*read)(std::string_view text, ImportedRecords* imported) = nullptr;
  bool hasColumns = false;  // its first record may be a header row of column names
};

constexpr FormatFunctions kFormats[] = {
    {.format = PhraseFormat::kFcitx5,
     .name = "fcitx5",
     .makeWriter = MakeFcitx5Writer,
     .read = ReadFcitx5},
    {.format = PhraseFormat::kRime, .name = "rime", .makeWriter = MakeRimeWriter, .read = ReadRime},
    {.format = PhraseFormat::kTsv,
     .name = "tsv",
     .makeWriter = MakeTsvWriter,
     .read = ReadTsv,
     .hasColumns = true},
    {.format = PhraseFormat::kCsv,
     .name = "csv",
     .makeWriter = MakeCsvWriter,
     .read = ReadCsv,
     .hasColumns = true},
    {.format = PhraseFormat::kJson, .name = "json", .makeWriter = MakeJsonWriter, .read = ReadJson},
};

// A format is found by its index, so the table has a row for every format, in the enum's order.
constexpr bool TableFollowsTheEnum() {
  for (size_t i = 0; i < std::size(kFormats); ++i) {
    if (static_cast<size_t>(kFormats[i].format) != i) return false;
  }
  return std::size(kFormats) == static_cast<size_t>(PhraseFormat::kCount);
}
static_assert(TableFollowsTheEnum(),
              "kFormats must have a row for every PhraseFormat in its order");

const FormatFunctions& FunctionsOf(PhraseFormat format) {
  return kFormats[static_cast<size_t>(format)];
}

// The names a header row of columns may give them, in any case.
bool IsColumnName(std::string_view field) {
  static constexpr std::string_view kNames[] = {"comp", "phrase", "key", "code",
                                                "text", "value",  "word"};
  for (const std::string_view name : kNames) {
    if (field.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size(); ++i) {
      const char c = field[i];
      same = same && (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == name[i];
    }
    if (same) return true;
  }
  return false;
}

// Leaves out the first record of `imported` where `header` says that it is a header row; one
// that made no record (a row of three names, say) is no entry either way.
void LeaveOutHeaderRow(HeaderRow header, ImportedRecords* imported) {
  if (header == HeaderRow::kAbsent || imported->records.empty()) return;
  const ImportRecord& first = imported->records.front();
  if (!imported->problems.empty() && imported->problems.front().line < first.line) return;
  if (header == HeaderRow::kGuess && !(IsColumnName(first.comp) && IsColumnName(first.phrase)))
    return;
  imported->headerLine = first.line;
  imported->records.erase(imported->records.begin());
}

}  // namespace

bool FormatCan(PhraseFormat format, FormatUse use) {
  const FormatFunctions& functions = FunctionsOf(format);
  return use == FormatUse::kRead ? functions.read != nullptr : functions.makeWriter != nullptr;
}

std::vector<std::string> PhraseFormatNames(FormatUse use) {
  std::vector<std::string> names;
  for (const FormatFunctions& format : kFormats) {
    if (FormatCan(format.format, use)) names.emplace_back(format.name);
  }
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
  // A line break would make two records, or one the next reader splits. Both are looked for in
  // one pass, and with them the tabs that some formats cannot carry.
  const auto marksOf = [](byte_vectors::Bytes bytes) {
    using byte_vectors::Splat;
    return (bytes == Splat('\n')) | (bytes == Splat('\r')) | (bytes == Splat('\t'));
  };
  const auto isMarked = [](uint8_t byte) { return byte == '\n' || byte == '\r' || byte == '\t'; };
  bool holdsTab = false;
  for (size_t at = byte_vectors::NextMarked(phrase, 0, marksOf, isMarked); at < phrase.size();
       at = byte_vectors::NextMarked(phrase, at + 1, marksOf, isMarked)) {
    if (phrase[at] != '\t') return "the phrase holds a line break";
    holdsTab = true;
  }
  return FormatRefusal(comp, phrase, holdsTab);
}

const char* PhraseWriter::WriteUnlessRefused(std::string_view comp, std::string_view phrase) {
  if (WritePlain(comp, phrase)) return nullptr;
  const char* refusal = Refusal(comp, phrase);
  if (refusal == nullptr) Write(comp, phrase);
  return refusal;
}

std::unique_ptr<PhraseWriter> MakePhraseWriter(PhraseFormat format, TextSink& sink) {
  return FunctionsOf(format).makeWriter(sink);
}

ImportedRecords ReadPhraseRecords(PhraseFormat format, std::string_view text, HeaderRow header) {
  // Spreadsheets and editors on other systems often begin UTF-8 with a byte-order mark.
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  ImportedRecords imported;
  FunctionsOf(format).read(text, &imported);
  if (FunctionsOf(format).hasColumns) LeaveOutHeaderRow(header, &imported);
  return imported;
}

}  // namespace cli
