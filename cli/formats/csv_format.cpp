// Comma-separated values as RFC 4180 has them: a header row "comp,phrase", CR LF after each
// record, a field in double quotes when it holds a comma or a quote, a quote in it doubled.
// Reading leaves the header row to ReadPhraseRecords.
#include "cli/formats/phrase_formats.h"
#include "cli/formats/plain_copy.h"
#include "phrases/byte_vectors.h"

namespace cli {

namespace {

constexpr std::string_view kRecordEnd = "\r\n";

class CsvWriter : public PhraseWriter {
 public:
  explicit CsvWriter(TextSink& sink) : PhraseWriter(sink) {
    Put("comp,phrase");
    Put(kRecordEnd);
  }

  void Write(std::string_view comp, std::string_view phrase) override {
    WriteRecord(comp, phrase, false);
  }

 private:
  bool WritePlain(std::string_view comp, std::string_view phrase) override {
    return WriteRecord(comp, phrase, true);
  }

  // With `plainOnly`, only a phrase that CopyPlain takes, needing no quotes; whether it wrote
  // the record.
  bool WriteRecord(std::string_view comp, std::string_view phrase, bool plainOnly) {
    // Each field at most twice its length and two quotes.
    char* const start = Room(2 * (comp.size() + phrase.size()) + 5 + kRecordEnd.size());
    char* out = CopyField(start, comp);
    *out++ = ',';
    if (!plainOnly) {
      out = CopyField(out, phrase);
    } else if (CopyPlain<',', '"'>(out, phrase)) {
      out += phrase.size();
    } else {
      Added(start);
      return false;
    }
    Added(Copy(out, kRecordEnd));
    return true;
  }

  const char* FormatRefusal(std::string_view, std::string_view, bool) const override {
    return nullptr;
  }

  // `field` at `out`, in quotes with each quote doubled when it needs them; the end of it.
  static char* CopyField(char* out, std::string_view field) {
    // Both bytes in one pass: find_first_of would search its set once a byte.
    const auto needQuotes = [](byte_vectors::Bytes bytes) {
      return (bytes == byte_vectors::Splat(',')) | (bytes == byte_vectors::Splat('"'));
    };
    const auto needsQuotes = [](uint8_t byte) { return byte == ',' || byte == '"'; };
    if (byte_vectors::NextMarked(field, 0, needQuotes, needsQuotes) == field.size()) {
      return Copy(out, field);
    }
    *out++ = '"';
    for (size_t start = 0;;) {
      const size_t quote = field.find('"', start);
      out = Copy(out,
                 field.substr(start, quote == std::string_view::npos ? quote : quote + 1 - start));
      if (quote == std::string_view::npos) break;
      *out++ = '"';
      start = quote + 1;
    }
    *out++ = '"';
    return out;
  }
};

// Splits the text into records of fields, one record at a time.
class CsvParser {
 public:
  explicit CsvParser(std::string_view text) : m_text(text) {}

  bool AtEnd() const { return m_position >= m_text.size(); }
  int64_t Line() const { return m_line; }

  // The next record's fields; false, with `problem` set, when a quoted field is never closed.
  bool NextRecord(std::vector<std::string>* fields, std::string* problem) {
    fields->assign(1, std::string());
    bool quoted = false;
    bool wasQuoted = false;
    for (; m_position < m_text.size(); ++m_position) {
      const char c = m_text[m_position];
      if (c == '\n') ++m_line;
      if (quoted) {
        if (c != '"') {
          fields->back().push_back(c);
        } else if (m_position + 1 < m_text.size() && m_text[m_position + 1] == '"') {
          fields->back().push_back('"');
          ++m_position;
        } else {
          quoted = false;
        }
      } else if (c == '"' && fields->back().empty() && !wasQuoted) {
        quoted = wasQuoted = true;
      } else if (c == ',') {
        fields->emplace_back();
        wasQuoted = false;
      } else if (c == '\n' || (c == '\r' && NextIs('\n'))) {
        m_position += c == '\r' ? 2 : 1;
        if (c == '\r') ++m_line;
        return true;
      } else {
        fields->back().push_back(c);
      }
    }
    if (quoted) {
      *problem = "a quoted field is never closed";
      return false;
    }
    return true;
  }

 private:
  bool NextIs(char c) const {
    return m_position + 1 < m_text.size() && m_text[m_position + 1] == c;
  }

  std::string_view m_text;
  size_t m_position = 0;
  int64_t m_line = 1;
};

}  // namespace

std::unique_ptr<PhraseWriter> MakeCsvWriter(TextSink& sink) {
  return std::make_unique<CsvWriter>(sink);
}

void ReadCsv(std::string_view text, ImportedRecords* imported) {
  CsvParser parser(text);
  std::vector<std::string> fields;
  while (!parser.AtEnd()) {
    const int64_t line = parser.Line();
    std::string problem;
    if (!parser.NextRecord(&fields, &problem)) {
      imported->problems.push_back({line, problem});
      return;
    }
    if (fields.size() == 1 && fields[0].empty()) continue;
    if (fields.size() != 2) {
      imported->problems.push_back(
          {line, "expected two fields, comp and phrase, found " + std::to_string(fields.size())});
      continue;
    }
    imported->records.push_back({std::move(fields[0]), std::move(fields[1]), line});
  }
}

}  // namespace cli
