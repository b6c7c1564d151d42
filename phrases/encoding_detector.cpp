#include "phrases/encoding_detector.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "phrases/common_characters.h"
#include "phrases/phrase_table.h"
#include "phrases/utf8.h"

namespace {

// What decoding all lines in one encoding showed.
struct Evidence {
  TextEncoding encoding;
  int64_t failedLines = 0;
  int64_t characters = 0;  // outside ASCII, in the lines that decoded
  int64_t common = 0;      // of those, common Chinese characters and punctuation
  int64_t unlikely = 0;    // of those, codes that text in this encoding hardly ever holds
};

// Private-use codes stand for the user-defined areas, where a wrong decoding lands often;
// kana, Cyrillic, Greek, pinyin letters, circled numbers, box drawing and compatibility
// forms are what the symbol rows of the other encoding decode to.
bool IsUnlikely(char32_t c) {
  return (c >= 0x0100 && c <= 0x04FF) || (c >= 0x2460 && c <= 0x257F) ||
         (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3380 && c <= 0x33FF) ||
         (c >= 0xE000 && c <= 0xFAFF);
}

// How much more like real text the first evidence reads than the second, as the sign of the
// difference of (common - unlikely) / characters, compared without division.
int64_t CompareReading(const Evidence& a, const Evidence& b) {
  const int64_t aCharacters = a.characters > 0 ? a.characters : 1;
  const int64_t bCharacters = b.characters > 0 ? b.characters : 1;
  return (a.common - a.unlikely) * bCharacters - (b.common - b.unlikely) * aCharacters;
}

// Decodes lines into code points with iconv and adds up what they show. Lines are gathered
// and decoded a chunk at a time, each ended by LF, which no byte of a longer character is in
// any of the encodings: one iconv call covers many lines, and a line that fails to decode is
// passed over up to its LF.
class LineDecoder {
 public:
  explicit LineDecoder(TextEncoding encoding)
      : m_descriptor(iconv_open("UTF-32LE", EncodingName(encoding))) {
    m_evidence.encoding = encoding;
  }
  ~LineDecoder() {
    if (m_descriptor != kNoDescriptor) iconv_close(m_descriptor);
  }
  LineDecoder(const LineDecoder&) = delete;
  LineDecoder& operator=(const LineDecoder&) = delete;

  void Add(std::string_view line) {
    m_pending.append(line);
    m_pending += '\n';
    if (m_pending.size() >= kChunkBytes) DecodePending();
  }

  const Evidence& Result() {
    DecodePending();
    return m_evidence;
  }

 private:
  static constexpr size_t kChunkBytes = 1 << 16;
  static inline const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

  void DecodePending() {
    char* in = m_pending.data();
    size_t inLeft = m_pending.size();
    iconv(m_descriptor, nullptr, nullptr, nullptr, nullptr);
    // No byte gives more than one code, so one call decodes all that decodes.
    m_codes.resize(inLeft);
    while (inLeft > 0) {
      char* out = reinterpret_cast<char*>(m_codes.data());
      const size_t outSize = inLeft * sizeof(char32_t);
      size_t outLeft = outSize;
      const bool failed =
          m_descriptor == kNoDescriptor ||
          (iconv(m_descriptor, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) &&
           errno != E2BIG);
      const size_t count = (outSize - outLeft) / sizeof(char32_t);
      for (size_t index = 0; index < count; ++index) Count(LittleEndian(m_codes[index]));
      if (!failed) continue;
      // A byte that begins no character, or one cut off by the line's end.
      ++m_evidence.failedLines;
      m_line = Evidence{};
      char* lineEnd = static_cast<char*>(std::memchr(in, '\n', inLeft));
      inLeft -= static_cast<size_t>(lineEnd + 1 - in);
      in = lineEnd + 1;
      iconv(m_descriptor, nullptr, nullptr, nullptr, nullptr);
    }
    m_pending.clear();
  }

  static char32_t LittleEndian(char32_t code) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&code);
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<char32_t>(bytes[3]) << 24);
  }

  // Adds a code to the line being decoded, and the line to the evidence at its end.
  void Count(char32_t code) {
    if (code == '\n') {
      m_evidence.characters += m_line.characters;
      m_evidence.common += m_line.common;
      m_evidence.unlikely += m_line.unlikely;
      m_line = Evidence{};
    } else if (code >= 0x80) {
      ++m_line.characters;
      if (IsCommonCharacter(code)) {
        ++m_line.common;
      } else if (IsUnlikely(code)) {
        ++m_line.unlikely;
      }
    }
  }

  iconv_t m_descriptor;
  std::string m_pending;
  std::vector<char32_t> m_codes;
  Evidence m_line;  // the line being decoded, until its LF
  Evidence m_evidence;
};

// Whether `a` is the better choice: fewer lines that fail, then text more like real text,
// then the preferred encoding.
bool IsBetter(const Evidence& a, const Evidence& b, std::optional<TextEncoding> preferred) {
  if (a.failedLines != b.failedLines) return a.failedLines < b.failedLines;
  const int64_t reading = CompareReading(a, b);
  if (reading != 0) return reading > 0;
  return preferred == a.encoding && preferred != b.encoding;
}

// `forEachLine(visit)` calls `visit(std::string_view)` once for every line. `*everyLineDecodes`
// tells whether every line decodes in the encoding decided.
template <typename ForEachLine>
TextEncoding Decide(const ForEachLine& forEachLine, std::optional<TextEncoding> preferred,
                    bool* everyLineDecodes) {
  bool validUtf8 = true;
  forEachLine([&](std::string_view line) { validUtf8 = validUtf8 && IsValidUtf8(line); });
  *everyLineDecodes = true;
  if (validUtf8) return TextEncoding::kUtf8;

  LineDecoder gb18030(TextEncoding::kGb18030);
  LineDecoder big5(TextEncoding::kBig5);
  forEachLine([&](std::string_view line) {
    gb18030.Add(line);
    big5.Add(line);
  });
  const Evidence* best = &gb18030.Result();
  if (IsBetter(big5.Result(), *best, preferred)) best = &big5.Result();
  if (best->failedLines == 0) return best->encoding;
  *everyLineDecodes = false;
  // UTF-8 comes last, so that GB18030 and Big5 win the ties that nothing else decides.
  LineDecoder utf8(TextEncoding::kUtf8);
  forEachLine([&](std::string_view line) { utf8.Add(line); });
  return IsBetter(utf8.Result(), *best, preferred) ? TextEncoding::kUtf8 : best->encoding;
}

}  // namespace

TextEncoding DetectEncoding(std::string_view bytes, std::optional<TextEncoding> preferred) {
  if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());
  auto forEachLine = [bytes](const auto& visit) {
    std::string_view rest = bytes;
    while (!rest.empty()) {
      const size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      if (line.ends_with('\r')) line.remove_suffix(1);
      visit(line);
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
  };
  bool everyLineDecodes = false;
  return Decide(forEachLine, preferred, &everyLineDecodes);
}

TextEncoding DetectTableEncoding(CPhraseTable& table, std::optional<TextEncoding> preferred,
                                 bool* everyPhraseDecodes) {
  auto forEachLine = [&table](const auto& visit) {
    for (int32_t index = 0; index < table.m_count; ++index) {
      const PhraseEntry* entry = table.GetAt(index);
      visit(std::string_view(entry->phrase, static_cast<size_t>(entry->phraseLen)));
    }
  };
  bool everyLineDecodes = false;
  const TextEncoding encoding = Decide(forEachLine, preferred, &everyLineDecodes);
  if (everyPhraseDecodes != nullptr) *everyPhraseDecodes = everyLineDecodes;
  return encoding;
}

std::optional<TextEncoding> DetectFileEncoding(const char* path,
                                               std::optional<TextEncoding> preferred) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return std::nullopt;
  std::string bytes;
  char chunk[65536];
  size_t count;
  while ((count = std::fread(chunk, 1, sizeof(chunk), file)) > 0) bytes.append(chunk, count);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return DetectEncoding(bytes, preferred);
}
