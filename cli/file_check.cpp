#include "cli/file_check.h"

#include <algorithm>
#include <cstring>

#include "cli/display_text.h"
#include "cli/file_text.h"
#include "cli/line_diagnosis.h"
#include "phrases/line_reader.h"
#include "phrases/phrase_table.h"
#include "phrases/utf8.h"

namespace cli {

namespace {

constexpr char kCommentChar = CPhraseTable::kCommentChar;
constexpr char kEndOfInput = CLineReader::kEndOfInput;
constexpr size_t kReaderPieceBytes = CPhraseTable::kLinePieceBytes;

// An entry that Load takes, with its line; its phrase points into the file's bytes.
struct TakenEntry {
  PhraseEntry entry;
  int64_t line;
};

// The lines of `bytes`, a last one without a line end counted; with the library's fast
// search, which std::count does not use.
size_t LinesIn(std::string_view bytes) {
  size_t lines = 1;
  for (size_t at = bytes.find('\n'); at != std::string_view::npos; at = bytes.find('\n', at + 1)) {
    ++lines;
  }
  return lines;
}

std::string Plural(int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Reads the lines of one file and collects what check reports.
class FileChecker {
 public:
  FileChecker(std::string_view bytes, const FileText& text, bool linesDecode)
      : m_bytes(bytes), m_text(text), m_linesDecode(linesDecode) {}

  FileCheckReport Run() {
    const bool byteOrderMark = m_bytes.starts_with(kUtf8ByteOrderMark);
    m_report.byteOrderMark = byteOrderMark;
    const size_t startOfInput = byteOrderMark ? kUtf8ByteOrderMark.size() : 0;
    size_t position = startOfInput;
    const size_t endOfInput = std::min(m_bytes.find(kEndOfInput, position), m_bytes.size());
    // Room for an entry a line at once: grown step by step, the entries of a large file would be
    // copied over and over into fresh memory.
    m_taken.reserve(LinesIn(m_bytes.substr(position, endOfInput - position)));
    while (position < endOfInput) position = ReadLine(position, endOfInput);
    if (endOfInput < m_bytes.size()) ReportEndOfInput(endOfInput, startOfInput);
    FindRepeatedComps();
    FindFirstOutOfOrder();
    Summarise();
    return std::move(m_report);
  }

 private:
  // Reads the line that starts at `start`; returns where the next one starts.
  size_t ReadLine(size_t start, size_t endOfInput) {
    ++m_report.lines;
    const size_t lineFeed = m_bytes.substr(0, endOfInput).find('\n', start);
    const bool hasLineFeed = lineFeed != std::string_view::npos;
    size_t end = hasLineFeed ? lineFeed : endOfInput;
    if (hasLineFeed && end > start && m_bytes[end - 1] == '\r') {
      --end;
      ++m_report.crLfEnds;
    } else if (hasLineFeed) {
      ++m_report.lfEnds;
    }
    const std::string_view line = m_bytes.substr(start, end - start);
    // The reader counts a CR LF as one byte, the LF that it reads as.
    const size_t readerBytes = line.size() + (hasLineFeed ? 1 : 0);
    if (readerBytes <= kReaderPieceBytes) {
      ReadPiece(line, line, false);
    } else {
      ReadLongLine(line, readerBytes, hasLineFeed);
    }
    return hasLineFeed ? lineFeed + 1 : end;
  }

  void ReadLongLine(std::string_view line, size_t readerBytes, bool hasLineFeed) {
    const size_t pieces = (readerBytes + kReaderPieceBytes - 1) / kReaderPieceBytes;
    Report("longer than the reader's " + std::to_string(kReaderPieceBytes) + " bytes (" +
               std::to_string(readerBytes) + (hasLineFeed ? " with its line end" : "") +
               "), read as " + std::to_string(pieces) + " pieces: " + Shown(line),
           true, false);
    for (size_t offset = 0, piece = 1; piece <= pieces; ++piece) {
      const std::string_view bytes = line.substr(offset, kReaderPieceBytes);
      m_piecePrefix = "piece " + std::to_string(piece) + ", bytes " + std::to_string(offset + 1) +
                      "-" + std::to_string(offset + bytes.size()) + ": ";
      if (bytes.empty()) m_piecePrefix = "piece " + std::to_string(piece) + ", the line end: ";
      ReadPiece(bytes, line, true);
      offset += bytes.size();
    }
    m_piecePrefix.clear();
  }

  // One line as the reader hands it out to Load; `line` is the whole line it came from.
  void ReadPiece(std::string_view piece, std::string_view line, bool isPiece) {
    if (!piece.empty() && piece[0] == kCommentChar) {
      Report(isPiece ? "begins with \"#\" and is passed over as a comment"
                     : "a comment: " + Shown(line),
             true, isPiece);
      return;
    }
    const size_t nul = piece.find('\0');
    if (nul == 0) {
      Report("begins with a NUL byte and is passed over: " + Shown(line), true, isPiece);
      return;
    }
    // What the parser sees ends at the NUL. Only the bytes are kept, for telling repeated
    // comps apart: the phrase points into the file's bytes.
    const size_t visible = nul == std::string_view::npos ? piece.size() : nul;
    PhraseEntry entry;
    std::memset(&entry, 0, sizeof(entry));
    const bool taken = CPhraseTable::ParseLineInPlace(piece.data(), visible, &entry);
    if (taken) {
      m_taken.push_back({entry, m_report.lines});
      // A phrase begins after ASCII, so within a line that decodes it decodes too.
      if (!(m_linesDecode && !isPiece) &&
          !Decodes(std::string_view(entry.phrase, entry.phraseLen))) {
        // Load keeps the bytes as they are, but the editor and the input method cannot show
        // them as text: a stray byte, or a file in another encoding than the rest.
        ++m_report.undecodablePhrases;
        Report(std::string("the phrase has bytes that are not valid ") + m_text.EncodingName() +
                   (isPiece ? "" : ": " + Shown(line)),
               false, isPiece);
      }
    }
    const std::string nulNote =
        nul == std::string_view::npos
            ? ""
            : "a NUL byte at byte " + std::to_string(nul + 1) + " ends what is read, ";
    if (!taken) {
      char text[kReaderPieceBytes + 1];
      std::memcpy(text, piece.data(), piece.size());
      text[piece.size()] = '\0';
      // An empty or blank line shows nothing worth repeating.
      const bool showLine = !isPiece && line.find_first_not_of(" \t") != std::string_view::npos;
      Report(nulNote + WhyLineIsRejected(text, m_text) + (showLine ? ": " + Shown(line) : ""), true,
             isPiece);
    } else if (!nulNote.empty()) {
      Report(nulNote + "so the entry \"" + DisplayText(entry.comp) +
                 "\" keeps only the bytes before it: " + Shown(line),
             true, isPiece);
    } else if (isPiece) {
      Report("becomes the entry \"" + DisplayText(entry.comp) + "\"", false, true);
    }
  }

  void ReportEndOfInput(size_t endOfInput, size_t startOfInput) {
    // A Ctrl-Z right after a line end stands on a line of its own.
    if (endOfInput == startOfInput || m_bytes[endOfInput - 1] == '\n') ++m_report.lines;
    const std::string_view rest = m_bytes.substr(endOfInput + 1);
    const size_t lineEnd = std::min(rest.find('\n'), rest.size());
    const std::string_view restOfLine = rest.substr(0, lineEnd);
    const bool dropsRestOfLine = !restOfLine.empty() && restOfLine != "\r";
    const std::string_view after = rest.substr(std::min(lineEnd + 1, rest.size()));
    int64_t following = std::count(after.begin(), after.end(), '\n');
    if (!after.empty() && after.back() != '\n') ++following;
    std::string message = "a Ctrl-Z ends the file here";
    if (dropsRestOfLine) message += "; the rest of this line is not read";
    if (following > 0) {
      message += "; " + Plural(following, "line follows", "lines follow") + " and " +
                 (following == 1 ? "is" : "are") + " not read";
    }
    if (!dropsRestOfLine && following == 0) message += "; nothing follows it";
    m_report.findings.push_back({m_report.lines, message, dropsRestOfLine, false});
    m_followingLines = following;
    m_report.lines += following;
  }

  // Later lines with the comp of an earlier entry are left out: the first one wins.
  void FindRepeatedComps() {
    std::vector<size_t> order(m_taken.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto before = [&](size_t a, size_t b) {
      return CompareComp(&m_taken[a].entry, &m_taken[b].entry) < 0;
    };
    // A file that Save wrote is in order already, and the repeats stand side by side.
    if (!std::is_sorted(order.begin(), order.end(), before)) {
      std::stable_sort(order.begin(), order.end(), before);
    }
    m_repeated.assign(m_taken.size(), false);
    for (size_t first = 0, next = 1; next < order.size(); ++next) {
      const TakenEntry& kept = m_taken[order[first]];
      const TakenEntry& later = m_taken[order[next]];
      if (CompareComp(&kept.entry, &later.entry) != 0) {
        first = next;
        continue;
      }
      m_repeated[order[next]] = true;
      const bool samePhrase =
          kept.entry.phraseLen == later.entry.phraseLen &&
          std::memcmp(kept.entry.phrase, later.entry.phrase, kept.entry.phraseLen) == 0;
      m_report.findings.push_back(
          {later.line,
           "repeats the comp \"" + DisplayText(later.entry.comp) + "\" of line " +
               std::to_string(kept.line) +
               (samePhrase ? ", with the same phrase" : ", with a different phrase"),
           true, false});
    }
  }

  void FindFirstOutOfOrder() {
    const TakenEntry* previous = nullptr;
    for (size_t i = 0; i < m_taken.size(); ++i) {
      if (m_repeated[i]) continue;
      const TakenEntry& current = m_taken[i];
      ++m_report.entries;
      const PhraseEntry& entry = current.entry;
      if (entry.compLen == 0 || entry.comp[0] == '.') {
        ++m_report.unreachableEntries;
        m_report.findings.push_back(
            {current.line,
             entry.compLen == 0 ? "an entry with an empty comp, which the editor cannot select"
                                : "the comp \"" + DisplayText(entry.comp) +
                                      "\" begins with \".\", which the editor cannot select",
             false, false});
      }
      if (previous != nullptr && m_report.firstOutOfOrderLine == 0 &&
          CompareComp(&entry, &previous->entry) < 0) {
        m_report.firstOutOfOrderLine = current.line;
      }
      previous = &current;
    }
  }

  void Summarise() {
    std::stable_sort(m_report.findings.begin(), m_report.findings.end(),
                     [](const CheckFinding& a, const CheckFinding& b) { return a.line < b.line; });
    int64_t lastDropped = 0;
    for (const CheckFinding& finding : m_report.findings) {
      if (!finding.drops || finding.line == lastDropped) continue;
      ++m_report.droppedLines;
      lastDropped = finding.line;
    }
    m_report.droppedLines += m_followingLines;
  }

  void Report(std::string message, bool drops, bool detail) {
    m_report.findings.push_back({m_report.lines, m_piecePrefix + message, drops, detail});
  }

  bool Decodes(std::string_view phrase) const {
    std::string buffer;
    std::string_view text;
    return m_text.ToUtf8(phrase, &buffer, &text);
  }

  std::string Shown(std::string_view line) const {
    return m_text.ForPeople(line, kShownLineCharacters);
  }

  std::string_view m_bytes;
  const FileText& m_text;
  bool m_linesDecode;
  FileCheckReport m_report;
  std::vector<TakenEntry> m_taken;
  std::vector<bool> m_repeated;
  std::string m_piecePrefix;
  int64_t m_followingLines = 0;
};

}  // namespace

FileCheckReport CheckPhraseFile(std::string_view bytes, const FileText& text, bool linesDecode) {
  return FileChecker(bytes, text, linesDecode).Run();
}

}  // namespace cli
