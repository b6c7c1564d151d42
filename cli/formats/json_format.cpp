// JSON: an array of objects {"comp": ..., "phrase": ...}, one to a line when written.
#include <array>
#include <cstdint>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/formats/phrase_formats.h"
#include "cli/formats/plain_copy.h"
#include "phrases/byte_vectors.h"

namespace cli {

namespace {

class JsonWriter : public PhraseWriter {
 public:
  explicit JsonWriter(TextSink& sink) : PhraseWriter(sink) { Put("["); }

  void Write(std::string_view comp, std::string_view phrase) override {
    WriteRecord(comp, phrase, false);
  }

  void Finish() override { Put(m_first ? "]\n" : "\n]\n"); }

 private:
  const char* FormatRefusal(std::string_view, std::string_view, bool) const override {
    return nullptr;
  }

  bool WritePlain(std::string_view comp, std::string_view phrase) override {
    return WriteRecord(comp, phrase, true);
  }

  // With `plainOnly`, only a phrase that needs no escape; whether it wrote the record.
  bool WriteRecord(std::string_view comp, std::string_view phrase, bool plainOnly) {
    static constexpr std::string_view kFirstStart = "\n  {\"comp\": ";
    static constexpr std::string_view kStart = ",\n  {\"comp\": ";
    static constexpr std::string_view kBetween = ", \"phrase\": ";
    // Each byte at most six (\u00XX), each string in quotes.
    char* const start =
        Room(kStart.size() + kBetween.size() + 6 * (comp.size() + phrase.size()) + 5);
    char* out = m_first ? Copy(start, kFirstStart) : Copy(start, kStart);
    out = CopyString(out, comp);
    out = Copy(out, kBetween);
    *out++ = '"';
    out = CopyPhrase<'"', '\\'>(out, phrase, plainOnly, CopyStringText);
    if (out == nullptr) {
      Added(start);
      return false;
    }
    *out++ = '"';
    *out++ = '}';
    Added(out);
    m_first = false;
    return true;
  }

  // `text`, which is UTF-8, at `out` as a JSON string: quotes, backslashes and control
  // characters escaped as the library writes them, the rest as it is; the end of it. Writing
  // each string through the library's values made an export of a million entries take three
  // times as long.
  static char* CopyString(char* out, std::string_view text) {
    *out++ = '"';
    out = CopyStringText(out, text);
    *out++ = '"';
    return out;
  }

  // The same without the quotes.
  static char* CopyStringText(char* out, std::string_view text) {
    return CopyPlain<'"', '\\'>(out, text) ? out + text.size() : CopyEscaped(out, text);
  }

  static constexpr std::array<bool, 256> kEscaped = [] {
    std::array<bool, 256> table{};
    for (int byte = 0; byte < 0x20; ++byte) table[byte] = true;
    table['"'] = table['\\'] = true;
    return table;
  }();

  // `text` at `out` with its escapes; the end of it.
  static char* CopyEscaped(char* out, std::string_view text) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    size_t plain = 0;  // where the bytes not yet copied begin
    // Sixteen bytes at a time past those that need no escape.
    const auto needEscapes = [](byte_vectors::Bytes bytes) {
      using byte_vectors::Splat;
      return (bytes < Splat(0x20)) | (bytes == Splat('"')) | (bytes == Splat('\\'));
    };
    const auto needsEscape = [](uint8_t byte) { return kEscaped[byte]; };
    for (size_t at = byte_vectors::NextMarked(text, 0, needEscapes, needsEscape); at < text.size();
         at = byte_vectors::NextMarked(text, at + 1, needEscapes, needsEscape)) {
      const auto c = static_cast<unsigned char>(text[at]);
      if (!kEscaped[c]) continue;
      out = Copy(out, text.substr(plain, at - plain));
      plain = at + 1;
      *out++ = '\\';
      switch (c) {
        case '"':
        case '\\':
          *out++ = static_cast<char>(c);
          break;
        case '\b':
          *out++ = 'b';
          break;
        case '\f':
          *out++ = 'f';
          break;
        case '\n':
          *out++ = 'n';
          break;
        case '\r':
          *out++ = 'r';
          break;
        case '\t':
          *out++ = 't';
          break;
        default:
          out = Copy(out, "u00");
          *out++ = kHexDigits[c >> 4];
          *out++ = kHexDigits[c & 0x0F];
      }
    }
    return Copy(out, text.substr(plain));
  }

  bool m_first = true;
};

// Reads the text one byte at a time for the parser and counts the lines it has passed, so
// that each record can be told by its line.
class LineCountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  LineCountingIterator(const char* position, int64_t* line) : m_position(position), m_line(line) {}

  reference operator*() const { return *m_position; }
  // A line counts once the parser goes past the first byte after its LF: the parser reads a
  // byte ahead to see where a number ends, and that LF still ends the number's line.
  LineCountingIterator& operator++() {
    if (m_afterLineFeed) ++*m_line;
    m_afterLineFeed = *m_position == '\n';
    ++m_position;
    return *this;
  }
  bool operator==(const LineCountingIterator& other) const {
    return m_position == other.m_position;
  }
  bool operator!=(const LineCountingIterator& other) const { return !(*this == other); }

 private:
  const char* m_position;
  int64_t* m_line;
  bool m_afterLineFeed = false;
};

// The library's message without the "[json.exception...] " it begins with.
std::string WithoutExceptionName(const std::string& message) {
  const size_t nameEnd = message.find("] ");
  return nameEnd == std::string::npos ? message : message.substr(nameEnd + 2);
}

constexpr char kNoRecord[] = "expected an object with the strings \"comp\" and \"phrase\"";

// Takes the records out of the parser's events as they come, so that no document is built and
// every byte is looked at once. (The library's parser with a callback looks at the whole
// array again at the end of each element, which made an import take time in the square of
// its records.) Depth 1 is the array's elements, depth 2 the members of a record.
class RecordCollector {
 public:
  using Json = nlohmann::json;

  RecordCollector(const int64_t* line, bool numberRecords, ImportedRecords* imported)
      : m_line(line), m_numberRecords(numberRecords), m_imported(imported) {}

  bool null() { return Scalar(); }
  bool boolean(bool) { return Scalar(); }
  bool number_integer(Json::number_integer_t) { return Scalar(); }
  bool number_unsigned(Json::number_unsigned_t) { return Scalar(); }
  bool number_float(Json::number_float_t, const Json::string_t&) { return Scalar(); }
  bool binary(Json::binary_t&) { return Scalar(); }
  bool string(Json::string_t& value) {
    if (m_depth != 2 || m_member == nullptr) return Scalar();
    m_member->text = std::move(value);
    m_member->isString = true;
    m_member = nullptr;
    return true;
  }
  bool start_object(std::size_t) { return Open(/*isObject=*/true); }
  bool start_array(std::size_t) { return Open(/*isObject=*/false); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(Json::string_t& name) {
    if (m_depth != 2 || !m_recordIsObject) return true;
    // A record of two or three members is looked through faster than any set is built.
    for (const std::string& seen : m_keys) {
      if (seen == name && m_duplicateKey.empty()) m_duplicateKey = name;
    }
    m_keys.push_back(name);
    m_member = name == "comp" ? &m_comp : name == "phrase" ? &m_phrase : nullptr;
    if (m_member != nullptr) m_member->isString = false;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    // A number too large to hold fails as well as a syntax error; either stops where the
    // parser had read to, and nothing of the file is taken.
    m_imported->records.clear();
    m_imported->decoded.clear();
    m_imported->problems.clear();
    m_imported->problems.push_back(
        {*m_line, "not valid JSON: " + WithoutExceptionName(error.what())});
    m_failed = true;
    return false;
  }

  // Once the parser is done: what the document as a whole lacked.
  void Finish() {
    if (m_failed || m_isArray) return;
    // The members of an object, or the value itself, are no records.
    m_imported->records.clear();
    m_imported->decoded.clear();
    m_imported->problems.assign(1, {1, "expected an array of {\"comp\": ..., \"phrase\": ...}"});
  }

 private:
  // A value that is no string of a record's comp or phrase: a record of its own at depth 1,
  // a member's value at depth 2.
  bool Scalar() {
    if (m_depth == 1) {
      BeginRecord(false);
      EndRecord();
    } else if (m_depth == 2) {
      SpoilMember();
    }
    return true;
  }

  bool Open(bool isObject) {
    if (m_depth == 0) m_isArray = !isObject;
    if (m_depth == 1) BeginRecord(isObject);
    if (m_depth == 2) SpoilMember();
    ++m_depth;
    return true;
  }

  bool Close() {
    if (--m_depth == 1) EndRecord();
    return true;
  }

  // The member whose value comes next is no string: the record is no record.
  void SpoilMember() {
    if (m_member == nullptr) return;
    m_member->isString = false;
    m_member = nullptr;
  }

  void BeginRecord(bool isObject) {
    ++m_recordNumber;
    m_recordLine = m_numberRecords ? m_recordNumber : *m_line;
    m_recordIsObject = isObject;
    m_comp.isString = false;
    m_phrase.isString = false;
    m_keys.clear();
    m_duplicateKey.clear();
    m_member = nullptr;
  }

  void EndRecord() {
    if (!m_recordIsObject || !m_comp.isString || !m_phrase.isString) {
      m_imported->problems.push_back({m_recordLine, kNoRecord});
    } else if (!m_duplicateKey.empty()) {
      // Which of the two values was meant cannot be known.
      m_imported->problems.push_back(
          {m_recordLine, "the key \"" + m_duplicateKey + "\" is given twice in the record"});
    } else {
      m_imported->records.push_back({m_imported->Keep(std::move(m_comp.text)),
                                     m_imported->Keep(std::move(m_phrase.text)), m_recordLine});
    }
  }

  // The comp or the phrase of the record being read.
  struct Member {
    std::string text;
    bool isString = false;  // given, and as a string
  };

  const int64_t* m_line;
  bool m_numberRecords;
  ImportedRecords* m_imported;
  int m_depth = 0;
  bool m_isArray = false;
  bool m_failed = false;
  int64_t m_recordNumber = 0;
  int64_t m_recordLine = 0;
  bool m_recordIsObject = false;
  Member m_comp;
  Member m_phrase;
  Member* m_member = nullptr;  // where the value of the member being read goes
  std::vector<std::string> m_keys;
  std::string m_duplicateKey;
};

}  // namespace

std::unique_ptr<PhraseWriter> MakeJsonWriter(TextSink& sink) {
  return std::make_unique<JsonWriter>(sink);
}

void ReadJson(std::string_view text, ImportedRecords* imported) {
  // In a file of one line every record is on line 1; there each is told by its number.
  const size_t firstLineFeed = text.find('\n');
  const bool numberRecords =
      firstLineFeed == std::string_view::npos || firstLineFeed + 1 == text.size();
  imported->placesAreRecordNumbers = numberRecords;
  int64_t line = 1;
  RecordCollector collector(&line, numberRecords, imported);
  nlohmann::json::sax_parse(LineCountingIterator(text.data(), &line),
                            LineCountingIterator(text.data() + text.size(), &line), &collector);
  collector.Finish();
}

}  // namespace cli
