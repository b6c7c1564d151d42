#include "phrases/encoding_detector.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "phrases/character_codec.h"
#include "phrases/common_characters.h"
#include "phrases/phrase_table.h"
#include "phrases/utf8.h"

namespace {

// A line that does not decode weighs as this many characters of a wrong reading: a reading
// that cannot decode a line is seldom the right one, but a stray byte in an otherwise good
// file must not outweigh the rest of it.
constexpr int64_t kFailedLineWeight = 2;
// The locale's encoding is worth this many characters read well, over the whole text: it
// decides between readings of a word or two, and hardly weighs in a longer text.
constexpr double kPreferenceWeight = 1.5;
// Below this many characters outside ASCII, a wrong reading reads as well as the right one
// too often to be sure.
constexpr int64_t kEnoughCharacters = 10;
// Of a file that is UTF-8 throughout, the readings need read only this many bytes of its lines
// beyond ASCII for the others to lose clearly, as they read such text as rare characters and
// symbols from its first lines on: the rest is only checked to be UTF-8, so that the decision
// on a large UTF-8 file costs little more than that check.
constexpr size_t kSampleBytes = 1 << 16;
// Scores closer than this are too close to be sure; a right reading of a few dozen characters
// scores well above 0.5, a wrong one near 0 or below.
constexpr double kCloseScores = 0.25;

// What a reading of some text in one encoding showed.
struct Tally {
  int64_t characters = 0;  // outside ASCII
  int64_t common = 0;      // of those, characters that real text is made of
  int64_t unlikely = 0;    // of those, codes that text in this encoding hardly ever holds

  void Add(const Tally& other) {
    characters += other.characters;
    common += other.common;
    unlikely += other.unlikely;
  }
};

struct Evidence {
  Tally decoded;  // of the lines that decoded
  int64_t failedLines = 0;
};

// Private-use codes stand for the user-defined areas, where a wrong decoding lands often;
// Latin Extended, Cyrillic, Greek, circled numbers, box drawing, kana and compatibility forms
// are what the symbol rows of the other encodings decode to.
bool IsUnlikely(char32_t c) {
  return (c >= 0x0100 && c <= 0x04FF) || (c >= 0x2460 && c <= 0x257F) ||
         (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3380 && c <= 0x33FF) ||
         (c >= 0xE000 && c <= 0xFAFF);
}

// The accented letters of Western European words, which a UTF-8 file may hold beside Chinese.
bool IsLatin1Letter(char32_t c) {
  return c >= 0x00C0 && c <= 0x00FF && c != 0x00D7 && c != 0x00F7;
}

void Count(char32_t code, Tally* tally) {
  if (code < 0x80) return;
  ++tally->characters;
  if (IsCommonCharacter(code) || IsLatin1Letter(code)) {
    ++tally->common;
  } else if (IsUnlikely(code)) {
    ++tally->unlikely;
  }
}

// How much the reading looks like real text, from -1 to 1.
double Score(const Evidence& evidence) {
  const int64_t failed = kFailedLineWeight * evidence.failedLines;
  const int64_t weighed = evidence.decoded.characters + failed;
  if (weighed == 0) return 0;
  return static_cast<double>(evidence.decoded.common - evidence.decoded.unlikely - failed) /
         static_cast<double>(weighed);
}

// Reads lines in UTF-8, with no conversion: the code of each character is in its bytes. Tells
// whether a line has anything outside ASCII, which the other readings need not look at.
class Utf8Reading {
 public:
  bool Add(std::string_view line) {
    size_t at = 0;
    while (at < line.size() && static_cast<unsigned char>(line[at]) < 0x80) ++at;
    if (at == line.size()) return false;
    Tally tally;
    while (at < line.size()) {
      const auto lead = static_cast<unsigned char>(line[at]);
      if (lead < 0x80) {
        ++at;
        continue;
      }
      const size_t length = Utf8CharacterLength(line, at);
      if (length == 0) {
        ++m_evidence.failedLines;
        return true;
      }
      // The lead keeps 7 - length bits of the code, each further byte 6.
      char32_t code = lead & (0x7F >> length);
      for (size_t offset = 1; offset < length; ++offset) {
        code = (code << 6) | (static_cast<unsigned char>(line[at + offset]) & 0x3F);
      }
      Count(code, &tally);
      at += length;
    }
    m_evidence.decoded.Add(tally);
    return true;
  }

  const Evidence& Result() const { return m_evidence; }

 private:
  Evidence m_evidence;
};

// Decodes lines into code points and adds up what they show.
class LineDecoder {
 public:
  explicit LineDecoder(TextEncoding encoding) : m_encoding(encoding) {}

  void Add(std::string_view line) {
    Tally tally;
    for (size_t at = 0; at < line.size();) {
      char32_t code = 0;
      const size_t length = DecodeCharacter(m_encoding, line.substr(at), &code);
      // A byte that begins no character, or one cut off by the line's end.
      if (length == 0) {
        ++m_evidence.failedLines;
        return;
      }
      Count(code, &tally);
      at += length;
    }
    m_evidence.decoded.Add(tally);
  }

  const Evidence& Result() const { return m_evidence; }

 private:
  TextEncoding m_encoding;
  Evidence m_evidence;
};

struct Reading {
  TextEncoding encoding;
  Evidence evidence;
  double score = 0;
  double weighed = 0;  // the score with the locale's preference
};

// The readings compared; on equal scores the first wins, the preferred encoding, then UTF-8,
// which ASCII is, then GB18030 and Big5.
EncodingDecision Judge(std::array<Reading, 3> readings, std::optional<TextEncoding> preferred) {
  for (Reading& reading : readings) {
    reading.score = Score(reading.evidence);
    reading.weighed = reading.score;
    // A reading that cannot decode the text has nothing for the locale to weigh.
    if (reading.encoding == preferred && reading.evidence.failedLines == 0) {
      const int64_t characters = reading.evidence.decoded.characters;
      reading.weighed += kPreferenceWeight / static_cast<double>(characters > 0 ? characters : 1);
    }
  }
  std::stable_partition(readings.begin(), readings.end(),
                        [preferred](const Reading& r) { return r.encoding == preferred; });
  const Reading* best = &readings[0];
  for (const Reading& reading : readings) {
    if (reading.weighed > best->weighed) best = &reading;
  }
  EncodingDecision decision;
  decision.encoding = best->encoding;
  decision.everyLineDecodes = best->evidence.failedLines == 0;
  bool close = false;
  for (const Reading& reading : readings) {
    close = close || (&reading != best && best->score - reading.score < kCloseScores);
  }
  if (best->evidence.decoded.characters < kEnoughCharacters) {
    decision.certainty = EncodingCertainty::kTooLittleText;
  } else if (close) {
    decision.certainty = EncodingCertainty::kCloseScores;
  }
  return decision;
}

// `forEachLine(visit)` calls `visit(std::string_view)` once for every line, in the same order
// each time, until a call returns false. `linesAreUtf8`: every line is known to be UTF-8.
template <typename ForEachLine>
EncodingDecision Decide(const ForEachLine& forEachLine, std::optional<TextEncoding> preferred,
                        bool linesAreUtf8) {
  Utf8Reading utf8;
  LineDecoder gb18030(TextEncoding::kGb18030);
  LineDecoder big5(TextEncoding::kBig5);
  const auto readAll = [&](std::string_view text) {
    if (!utf8.Add(text)) return false;
    gb18030.Add(text);
    big5.Add(text);
    return true;
  };
  bool beyondAscii = false;
  size_t sampledBytes = 0;
  int64_t line = 0;
  int64_t sampleEnd = 0;  // the line after which the readings stopped; 0: they did not
  bool restIsUtf8 = true;
  forEachLine([&](std::string_view text) {
    ++line;
    if (sampleEnd != 0) {
      restIsUtf8 = restIsUtf8 && IsValidUtf8(text);
    } else if (readAll(text)) {
      beyondAscii = true;
      sampledBytes += text.size();
      // Once a line fails in UTF-8, every reading reads everything.
      if (sampledBytes >= kSampleBytes && utf8.Result().failedLines == 0) sampleEnd = line;
    }
    return sampleEnd == 0 || !linesAreUtf8;
  });
  // Every reading of ASCII is the same.
  if (!beyondAscii) return EncodingDecision{};
  const auto judge = [&] {
    return Judge({Reading{TextEncoding::kUtf8, utf8.Result()},
                  Reading{TextEncoding::kGb18030, gb18030.Result()},
                  Reading{TextEncoding::kBig5, big5.Result()}},
                 preferred);
  };
  if (sampleEnd != 0) {
    if (restIsUtf8) {
      const EncodingDecision onSample = judge();
      if (onSample.encoding == TextEncoding::kUtf8 && onSample.IsClearCut()) return onSample;
    }
    line = 0;
    forEachLine([&](std::string_view text) {
      if (++line > sampleEnd) readAll(text);
      return true;
    });
  }
  return judge();
}

}  // namespace

EncodingDecision DetectEncoding(std::string_view bytes, std::optional<TextEncoding> preferred,
                                bool bytesAreUtf8) {
  if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());
  auto forEachLine = [bytes](const auto& visit) {
    std::string_view rest = bytes;
    while (!rest.empty()) {
      const size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      if (line.ends_with('\r')) line.remove_suffix(1);
      if (!visit(line)) return;
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
  };
  return Decide(forEachLine, preferred, bytesAreUtf8);
}

EncodingDecision DetectTableEncoding(CPhraseTable& table, std::optional<TextEncoding> preferred,
                                     bool phrasesAreUtf8) {
  // Block by block: a walk by index would look up each entry's block again.
  auto forEachLine = [&table](const auto& visit) {
    for (const CPhraseTable::BlockType* block = table.m_firstBlock; block != nullptr;
         block = block->next) {
      for (uint32_t item = 0; item < block->used; ++item) {
        const PhraseEntry& entry = block->items[item];
        if (!visit(std::string_view(entry.phrase, static_cast<size_t>(entry.phraseLen)))) return;
      }
    }
  };
  return Decide(forEachLine, preferred, phrasesAreUtf8);
}

std::optional<EncodingDecision> DetectFileEncoding(const char* path,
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

std::optional<Utf16ByteOrder> DetectUtf16(std::string_view head) {
  if (head.starts_with("\xFF\xFE")) return Utf16ByteOrder::kLittleEndian;
  if (head.starts_with("\xFE\xFF")) return Utf16ByteOrder::kBigEndian;
  // A phrase file is mostly ASCII (comps, " = ", line ends), which UTF-16 gives a NUL beside
  // every byte of, always on the same side; no encoding a phrase file can be read in puts a
  // NUL in a line, and a run of NULs, as a file cut short by a crash may hold, has them on
  // both sides.
  std::array<size_t, 2> nuls{};
  const size_t pairs = head.size() / 2;
  for (size_t at = 0; at < pairs * 2; ++at) nuls[at % 2] += head[at] == '\0' ? 1 : 0;
  const size_t high = nuls[0] > nuls[1] ? 0 : 1;
  if (pairs == 0 || nuls[high] * 2 < pairs || nuls[1 - high] * 8 > nuls[high]) return std::nullopt;
  return high == 1 ? Utf16ByteOrder::kLittleEndian : Utf16ByteOrder::kBigEndian;
}

std::optional<Utf16ByteOrder> DetectFileUtf16(const char* path) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return std::nullopt;
  char head[kUtf16HeadBytes];
  const size_t count = std::fread(head, 1, sizeof(head), file);
  std::fclose(file);
  return DetectUtf16(std::string_view(head, count));
}

const char* Utf16EncodingName(Utf16ByteOrder order) {
  return order == Utf16ByteOrder::kLittleEndian ? "UTF-16LE" : "UTF-16BE";
}
