#include "phrases/encoding_detector.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include "phrases/common_characters.h"
#include "phrases/phrase_table.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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

bool IsAscii(std::string_view line) {
  for (const char c : line) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text) {
  const auto* byte = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* const end = byte + text.size();
  while (byte < end) {
    const unsigned char lead = *byte;
    int length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
      ++byte;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (end - byte < length || byte[1] < low || byte[1] > high) return false;
    for (int i = 2; i < length; ++i) {
      if ((byte[i] & 0xC0) != 0x80) return false;
    }
    byte += length;
  }
  return true;
}

// Decodes lines into code points with iconv and adds up what they show.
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
    if (IsAscii(line)) return;
    Evidence found{};
    if (!Decode(line, &found)) {
      ++m_evidence.failedLines;
      return;
    }
    m_evidence.characters += found.characters;
    m_evidence.common += found.common;
    m_evidence.unlikely += found.unlikely;
  }

  const Evidence& Result() const { return m_evidence; }

 private:
  static inline const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

  bool Decode(std::string_view line, Evidence* found) {
    if (m_descriptor == kNoDescriptor) return false;
    iconv(m_descriptor, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(line.data());
    size_t inLeft = line.size();
    while (inLeft > 0) {
      std::array<char32_t, 256> codes;
      char* out = reinterpret_cast<char*>(codes.data());
      size_t outLeft = sizeof(codes);
      const size_t result = iconv(m_descriptor, &in, &inLeft, &out, &outLeft);
      if (result == static_cast<size_t>(-1) && errno != E2BIG) return false;
      const size_t count = (sizeof(codes) - outLeft) / sizeof(char32_t);
      for (size_t i = 0; i < count; ++i) Count(LittleEndian(codes[i]), found);
    }
    // A character cut off at the end of the line is no character.
    char* out = nullptr;
    size_t outLeft = 0;
    return iconv(m_descriptor, nullptr, nullptr, &out, &outLeft) != static_cast<size_t>(-1);
  }

  static char32_t LittleEndian(char32_t code) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&code);
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<char32_t>(bytes[3]) << 24);
  }

  static void Count(char32_t code, Evidence* found) {
    if (code < 0x80) return;
    ++found->characters;
    if (IsCommonCharacter(code)) {
      ++found->common;
    } else if (IsUnlikely(code)) {
      ++found->unlikely;
    }
  }

  iconv_t m_descriptor;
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

// `forEachLine(visit)` calls `visit(std::string_view)` once for every line.
template <typename ForEachLine>
TextEncoding Decide(const ForEachLine& forEachLine, std::optional<TextEncoding> preferred) {
  bool validUtf8 = true;
  forEachLine([&](std::string_view line) { validUtf8 = validUtf8 && IsValidUtf8(line); });
  if (validUtf8) return TextEncoding::kUtf8;

  // UTF-8 is listed last so that GB18030 and Big5 win the ties that nothing else decides.
  LineDecoder decoders[] = {LineDecoder(TextEncoding::kGb18030), LineDecoder(TextEncoding::kBig5),
                            LineDecoder(TextEncoding::kUtf8)};
  forEachLine([&](std::string_view line) {
    for (LineDecoder& decoder : decoders) decoder.Add(line);
  });
  const Evidence* best = &decoders[0].Result();
  for (const LineDecoder& decoder : decoders) {
    if (IsBetter(decoder.Result(), *best, preferred)) best = &decoder.Result();
  }
  return best->encoding;
}

}  // namespace

TextEncoding DetectEncoding(std::string_view bytes, std::optional<TextEncoding> preferred) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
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
  return Decide(forEachLine, preferred);
}

TextEncoding DetectTableEncoding(CPhraseTable& table, std::optional<TextEncoding> preferred) {
  auto forEachLine = [&table](const auto& visit) {
    for (int32_t index = 0; index < table.m_count; ++index) {
      const PhraseEntry* entry = table.GetAt(index);
      visit(std::string_view(entry->phrase, static_cast<size_t>(entry->phraseLen)));
    }
  };
  return Decide(forEachLine, preferred);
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
