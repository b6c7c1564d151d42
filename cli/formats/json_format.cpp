// JSON: an array of objects {"comp": ..., "phrase": ...}, one to a line when written.
#include <array>
#include <iterator>
#include <nlohmann/json.hpp>

#include "cli/formats/phrase_formats.h"

namespace cli {

namespace {

class JsonWriter : public PhraseWriter {
 public:
  explicit JsonWriter(TextSink& sink) : PhraseWriter(sink) { Put("["); }

  void Write(std::string_view comp, std::string_view phrase) override {
    m_record.assign(m_first ? "\n  {\"comp\": " : ",\n  {\"comp\": ");
    AppendString(comp);
    m_record.append(", \"phrase\": ");
    AppendString(phrase);
    m_record.push_back('}');
    Put(m_record);
    m_first = false;
  }

  void Finish() override { Put(m_first ? "]\n" : "\n]\n"); }

 private:
  const char* FormatRefusal(std::string_view, std::string_view) const override { return nullptr; }

  // `text`, which is UTF-8, as a JSON string: quotes, backslashes and control characters
  // escaped as the library writes them, the rest as it is. Writing each string through the
  // library's values made an export of a million entries take three times as long.
  void AppendString(std::string_view text) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    m_record.push_back('"');
    size_t plain = 0;  // where the bytes not yet appended begin
    static constexpr std::array<bool, 256> kEscaped = [] {
      std::array<bool, 256> table{};
      for (int byte = 0; byte < 0x20; ++byte) table[byte] = true;
      table['"'] = table['\\'] = true;
      return table;
    }();
    for (size_t at = 0; at < text.size(); ++at) {
      const auto c = static_cast<unsigned char>(text[at]);
      if (!kEscaped[c]) continue;
      m_record.append(text.substr(plain, at - plain));
      plain = at + 1;
      m_record.push_back('\\');
      switch (c) {
        case '"':
        case '\\':
          m_record.push_back(static_cast<char>(c));
          break;
        case '\b':
          m_record.push_back('b');
          break;
        case '\f':
          m_record.push_back('f');
          break;
        case '\n':
          m_record.push_back('n');
          break;
        case '\r':
          m_record.push_back('r');
          break;
        case '\t':
          m_record.push_back('t');
          break;
        default:
          m_record.append("u00");
          m_record.push_back(kHexDigits[c >> 4]);
          m_record.push_back(kHexDigits[c & 0x0F]);
      }
    }
    m_record.append(text.substr(plain));
    m_record.push_back('"');
  }

  bool m_first = true;
  std::string m_record;  // kept, so that its room is made once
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
  // byte ahead to see where a token ends, and that LF still ends the token's line.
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

const nlohmann::json* StringMember(const nlohmann::json& object, const char* name) {
  const auto member = object.find(name);
  if (member == object.end() || !member->is_string()) return nullptr;
  return &*member;
}

}  // namespace

std::unique_ptr<PhraseWriter> MakeJsonWriter(TextSink& sink) {
  return std::make_unique<JsonWriter>(sink);
}

void ReadJson(std::string_view text, ImportedRecords* imported) {
  int64_t line = 1;
  std::vector<int64_t> recordLines;
  const auto noteRecordStart = [&](int depth, nlohmann::json::parse_event_t event,
                                   nlohmann::json&) {
    if (depth == 1 && (event == nlohmann::json::parse_event_t::object_start ||
                       event == nlohmann::json::parse_event_t::value)) {
      recordLines.push_back(line);
    }
    return true;
  };
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(LineCountingIterator(text.data(), &line),
                                     LineCountingIterator(text.data() + text.size(), &line),
                                     noteRecordStart);
  } catch (const nlohmann::json::exception& error) {
    // A number too large to hold fails as well as a syntax error; either stops where the
    // parser had read to.
    imported->problems.push_back({line, "not valid JSON: " + WithoutExceptionName(error.what())});
    return;
  }
  if (!document.is_array()) {
    imported->problems.push_back({1, "expected an array of {\"comp\": ..., \"phrase\": ...}"});
    return;
  }
  for (size_t index = 0; index < document.size(); ++index) {
    const nlohmann::json& record = document[index];
    const int64_t recordLine = index < recordLines.size() ? recordLines[index] : 1;
    const nlohmann::json* comp = record.is_object() ? StringMember(record, "comp") : nullptr;
    const nlohmann::json* phrase = record.is_object() ? StringMember(record, "phrase") : nullptr;
    if (comp == nullptr || phrase == nullptr) {
      imported->problems.push_back(
          {recordLine, "expected an object with the strings \"comp\" and \"phrase\""});
      continue;
    }
    imported->records.push_back({comp->get<std::string>(), phrase->get<std::string>(), recordLine});
  }
}

}  // namespace cli
