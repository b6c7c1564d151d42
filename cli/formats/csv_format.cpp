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
    out = CopyPhrase<',', '"'>(out, phrase, plainOnly, CopyField);
    if (out == nullptr) {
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

  // The next record's fields, valid until the next call; false, with `problem` set, when a
  // quoted field is never closed. A record without quotes is split where it stands, its
  // fields parts of the text; one with quotes is decoded, and FieldsDecoded says so.
  bool NextRecord(std::vector<std::string_view>* fields, std::string* problem) {
    const size_t lineFeed = m_text.find('\n', m_position);
    const size_t lineEnd = lineFeed == std::string_view::npos ? m_text.size() : lineFeed;
    std::string_view record = m_text.substr(m_position, lineEnd - m_position);
    if (record.find('"') != std::string_view::npos) return NextQuotedRecord(fields, problem);
    // A CR is a record's end only before a LF; elsewhere it belongs to the field.
    if (lineFeed != std::string_view::npos && record.ends_with('\r')) record.remove_suffix(1);
    m_position = lineFeed == std::string_view::npos ? m_text.size() : lineFeed + 1;
    if (lineFeed != std::string_view::npos) ++m_line;
    m_fieldsDecoded = false;
    fields->clear();
    for (size_t start = 0;;) {
      const size_t comma = record.find(',', start);
      fields->push_back(record.substr(start, comma - start));
      if (comma == std::string_view::npos) return true;
      start = comma + 1;
    }
  }

  // Whether the fields of the last record are decoded texts of the parser's own rather than
  // parts of the text.
  bool FieldsDecoded() const { return m_fieldsDecoded; }

 private:
  bool NextQuotedRecord(std::vector<std::string_view>* fields, std::string* problem) {
    m_fieldsDecoded = true;
    m_decoded.assign(1, std::string());
    const bool complete = DecodeRecord(problem);
    fields->assign(m_decoded.begin(), m_decoded.end());
    return complete;
  }

  bool DecodeRecord(std::string* problem) {
    bool quoted = false;
    bool wasQuoted = false;
    for (; m_position < m_text.size(); ++m_position) {
      const char c = m_text[m_position];
      if (c == '\n') ++m_line;
      if (quoted) {
        if (c != '"') {
          m_decoded.back().push_back(c);
        } else if (m_position + 1 < m_text.size() && m_text[m_position + 1] == '"') {
          m_decoded.back().push_back('"');
          ++m_position;
        } else {
          quoted = false;
        }
      } else if (c == '"' && m_decoded.back().empty() && !wasQuoted) {
        quoted = wasQuoted = true;
      } else if (c == ',') {
        m_decoded.emplace_back();
        wasQuoted = false;
      } else if (c == '\n' || (c == '\r' && NextIs('\n'))) {
        m_position += c == '\r' ? 2 : 1;
        if (c == '\r') ++m_line;
        return true;
      } else {
        m_decoded.back().push_back(c);
      }
    }
    if (quoted) {
      *problem = "a quoted field is never closed";
      return false;
    }
    return true;
  }

  bool NextIs(char c) const {
    return m_position + 1 < m_text.size() && m_text[m_position + 1] == c;
  }

  std::string_view m_text;
  size_t m_position = 0;
  int64_t m_line = 1;
  std::vector<std::string> m_decoded;
  bool m_fieldsDecoded = false;
};

}  // namespace

std::unique_ptr<PhraseWriter> MakeCsvWriter(TextSink& sink) {
  return std::make_unique<CsvWriter>(sink);
}

void ReadCsv(std::string_view text, ImportedRecords* imported) {
  CsvParser parser(text);
  std::vector<std::string_view> fields;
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
    if (parser.FieldsDecoded()) {
      for (std::string_view& field : fields) field = imported->Keep(std::string(field));
    }
    imported->records.push_back({fields[0], fields[1], line});
  }
}

}  // namespace cli
