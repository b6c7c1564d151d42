#include "cli/record_import.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "cli/display_text.h"
#include "phrases/encoding_detector.h"
#include "phrases/phrase_table.h"

namespace cli {

namespace {

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// `bytes` in UTF-8, converted line by line from `encoding`, so that the formats' readers meet
// only UTF-8 (a trail byte of Big5 can be a backslash or a quote). A line that is no text in
// the encoding stays as it is, and is refused as no UTF-8 later.
std::string LinesInUtf8(std::string_view bytes, TextEncoding encoding) {
  const FileText text(encoding);
  std::string utf8;
  std::string buffer;
  std::string_view converted;
  for (size_t start = 0; start < bytes.size();) {
    const size_t lineEnd = bytes.find('\n', start);
    const size_t end = lineEnd == std::string_view::npos ? bytes.size() : lineEnd + 1;
    const std::string_view line = bytes.substr(start, end - start);
    utf8.append(text.ToUtf8(line, &buffer, &converted) ? converted : line);
    start = end;
  }
  return utf8;
}

}  // namespace

std::string RecordImport::Source(int64_t line) const {
  std::string source;
  AppendSource(&source, line);
  return source;
}

void RecordImport::AppendSource(std::string* source, int64_t line) const {
  const std::string_view separator = m_placesAreRecordNumbers ? ", record " : ":";
  char number[24];
  const auto end = std::to_chars(number, number + sizeof(number), line).ptr;
  source->append(m_input).append(separator).append(number, end);
}

RecordImport::RecordImport(const ImportOptions& options, const std::string& input,
                           int32_t inputNumber, const FileText& fileText, TableMerge& merge)
    : m_options(options),
      m_input(input),
      m_inputNumber(inputNumber),
      m_fileText(fileText),
      m_merge(merge) {}

void RecordImport::Run(std::string_view bytes) {
  const TextEncoding encoding = EncodingOfOption(m_options.inputEncoding)
                                    .value_or(DetectEncoding(bytes, LocaleEncoding()).encoding);
  std::string converted;
  if (encoding != TextEncoding::kUtf8) {
    converted = LinesInUtf8(bytes, encoding);
    bytes = converted;
    m_merge.Note(m_input, std::string("read as ") + EncodingName(encoding));
  }
  ImportedRecords imported = ReadPhraseRecords(m_options.format, bytes, m_options.header);
  m_placesAreRecordNumbers = imported.placesAreRecordNumbers;
  if (imported.headerLine > 0) {
    m_merge.Note(Source(imported.headerLine),
                 "a header row of column names, skipped (--no-header takes it as an entry)");
  }
  // Each record's texts are about its bytes of the file, its place and four NULs.
  constexpr size_t kPlaceBytes = 24;
  m_merge.Reserve(imported.records.size(),
                  bytes.size() + imported.records.size() * (m_input.size() + kPlaceBytes));
  // Told in the order of the lines, what made no record and what the table refused alike.
  auto nextProblem = imported.problems.begin();
  const auto tellProblemsBefore = [&](int64_t line) {
    for (; nextProblem != imported.problems.end() && nextProblem->line < line; ++nextProblem) {
      m_merge.LeaveOut(Source(nextProblem->line), nextProblem->message);
    }
  };
  for (const ImportRecord& record : imported.records) {
    tellProblemsBefore(record.line);
    Take(record);
  }
  tellProblemsBefore(INT64_MAX);
  if (m_joinedCodes > 0) {
    m_merge.Note(m_input, std::to_string(m_joinedCodes) +
                              (m_joinedCodes == 1 ? " code" : " codes") +
                              " of syllables taken without the spaces between them");
  }
}

std::optional<std::string_view> RecordImport::SettledComp(const ImportRecord& record) {
  std::string_view comp = record.comp;
  if (m_options.format == PhraseFormat::kRime && comp.find(' ') != std::string_view::npos) {
    if (!m_options.joinSyllables) {
      m_merge.LeaveOut(Source(record.line), std::string(comp),
                       "the code has spaces between its syllables, which a comp cannot hold; "
                       "--join-syllables takes it without them");
      return std::nullopt;
    }
    m_comp.assign(comp);
    m_comp.erase(std::remove(m_comp.begin(), m_comp.end(), ' '), m_comp.end());
    comp = m_comp;
    ++m_joinedCodes;
  }
  if (std::none_of(comp.begin(), comp.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
    return comp;
  }
  std::string lowered(comp);
  for (char& c : lowered) c = LowerAscii(c);
  if (m_options.lowercase) {
    m_comp = std::move(lowered);
    return m_comp;
  }
  if (CPhraseTable::IsValidComp(lowered.c_str())) {
    m_merge.LeaveOut(Source(record.line), std::string(comp),
                     "a comp has no capitals; --lowercase makes them small");
    return std::nullopt;
  }
  return comp;
}

void RecordImport::Take(const ImportRecord& record) {
  const std::optional<std::string_view> comp = SettledComp(record);
  if (!comp) return;
  // Made for every record, into buffers that each record reuses.
  m_source.clear();
  AppendSource(&m_source, record.line);
  m_refusal.clear();
  m_fileText.FromUtf8(record.phrase, &m_phrase, &m_refusal);
  m_merge.Offer(*comp, m_phrase, m_source, m_refusal, m_inputNumber, record.line);
}

}  // namespace cli
