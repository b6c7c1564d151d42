/*
 * Converts text between UTF-8, GB18030 and Big5 one character at a time, with the Unicode code as
 * the step between. Bytes below 80 are the same in every encoding and are handled before any table
 * is consulted. Decoding indexes the included tables directly, while encoding uses an inverse
 * built from those same tables on first use and kept for later calls. UTF-8 needs no table and is
 * computed. A character that cannot be converted shows as a length of 0 when decoding and as false
 * when encoding, and the conversion loop stops there.
 */
#include "phrases/character_codec.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

#include "phrases/utf8.h"

namespace {

// A run of four-byte GB18030 characters whose codes follow one another: `count` characters
// from the linear index `linear` (the four bytes counted in their mixed radix 10, 126, 10 from
// 81 30 81 30) on are the codes from `code` on.
struct FourByteRun {
  uint32_t linear;
  uint32_t code;
  uint32_t count;
};

// A code whose encoding is not the first sequence of the tables that decodes to it: the bytes
// of its encoding, big-endian in one number, or 0 when the encoding has none.
struct EncodingException {
  uint32_t code;
  uint32_t bytes;
};

#include "encoding_tables.inc"

constexpr unsigned kFirstLead = 0x81;
constexpr unsigned kFirstTrail = 0x40;
// 191 cells a row, for trails 40 to FE, with a cell for 7F too: lead 82 with trail 41 is cell 1 *
// 191 + 1 = 192. Decoding and the inverse must index alike.
constexpr unsigned kTrailCount = 0xFF - kFirstTrail;
// Four-byte characters past U+FFFF lie in order from 90 30 81 30 on.
constexpr uint32_t kFirstSupplementaryLinear = 189000;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kLastCode = 0x10FFFF;

// Views of the static tables, which it does not own. A cell of 0 in `singleByte` or `twoByte`
// means that those bytes are no character.
struct EncodingTables {
  const uint32_t* singleByte;  // the bytes 80 to FF alone
  const uint32_t* twoByte;     // lead 81 to FE by trail 40 to FE
  const EncodingException* exceptions;
  size_t exceptionCount;
  bool fourByte;
};

const EncodingTables& TablesOf(TextEncoding encoding) {
  static constexpr EncodingTables kGb18030{kGb18030SingleByte, kGb18030TwoByte,
                                           kGb18030EncodingExceptions,
                                           std::size(kGb18030EncodingExceptions), true};
  static constexpr EncodingTables kBig5{kBig5SingleByte, kBig5TwoByte, kBig5EncodingExceptions,
                                        std::size(kBig5EncodingExceptions), false};
  // Everything but kBig5 gets the GB18030 tables, so callers must deal with kUtf8 before they come
  // here.
  return encoding == TextEncoding::kBig5 ? kBig5 : kGb18030;
}

bool IsDigit(unsigned char byte) {
  return byte >= '0' && byte <= '9';
}

bool IsFourByteMiddle(unsigned char byte) {
  return byte >= kFirstLead && byte <= 0xFE;
}

// The code of a four-byte GB18030 character by its linear index; 0 for none.
char32_t FourByteCode(uint32_t linear) {
  if (linear >= kFirstSupplementaryLinear) {
    const uint32_t offset = linear - kFirstSupplementaryLinear;
    // Four well-formed bytes can count up to 1587599, but U+10FFFF is already reached at 189000 +
    // 1048575 = 1237575; anything later has no code.
    return offset <= kLastCode - kFirstSupplementary ? kFirstSupplementary + offset : 0;
  }
  // The search finds the first run that starts after `linear`, so the one before it is the only
  // run that can hold it. This needs the runs sorted by `linear`.
  const auto after =
      std::upper_bound(std::begin(kGb18030FourByteRuns), std::end(kGb18030FourByteRuns), linear,
                       [](uint32_t value, const FourByteRun& run) { return value < run.linear; });
  if (after == std::begin(kGb18030FourByteRuns)) return 0;
  const FourByteRun& run = *(after - 1);
  // Runs may leave gaps between them: one from 100 with a count of 5 holds 104, while 105 gives 0.
  return linear - run.linear < run.count ? run.code + (linear - run.linear) : 0;
}

// Needs a first byte of 80 or more, since `lead - 0x80` is an index. Returns the bytes used (1, 2
// or 4), or 0 for a malformed, cut-off or unassigned sequence, in which case `*code` may have been
// set to 0.
size_t DecodeMultiByte(TextEncoding encoding, std::string_view text, char32_t* code) {
  const EncodingTables& tables = TablesOf(encoding);
  const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned lead = byte(0);
  if (tables.singleByte[lead - 0x80] != 0) {
    *code = tables.singleByte[lead - 0x80];
    return 1;
  }
  if (lead < kFirstLead || lead == 0xFF || text.size() < 2) return 0;
  // Digits are 30 to 39, below the first two-byte trail of 40, so the second byte alone settles
  // which form this is.
  if (tables.fourByte && IsDigit(byte(1))) {
    if (text.size() < 4 || !IsFourByteMiddle(byte(2)) || !IsDigit(byte(3))) return 0;
    // 90 30 81 30 gives ((15 * 10 + 0) * 126 + 0) * 10 + 0 = 189000, the first index past U+FFFF.
    const uint32_t linear =
        (((lead - kFirstLead) * 10 + (byte(1) - '0')) * 126 + (byte(2) - kFirstLead)) * 10 +
        (byte(3) - '0');
    *code = FourByteCode(linear);
    return *code != 0 ? 4 : 0;
  }
  if (byte(1) < kFirstTrail || byte(1) == 0xFF) return 0;
  *code = tables.twoByte[(lead - kFirstLead) * kTrailCount + (byte(1) - kFirstTrail)];
  return *code != 0 ? 2 : 0;
}

// `length` must be 1 to 4 and already checked against the text, as nothing is verified here. E4 B8
// AD keeps 4, 38 and 2D of its bytes, which join to 4E2D.
char32_t DecodeUtf8(std::string_view text, size_t length) {
  const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
  static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t code = byte(0) & kLeadBits[length];
  for (size_t at = 1; at < length; ++at) code = (code << 6) | (byte(at) & 0x3F);
  return code;
}

bool EncodeUtf8(char32_t code, std::string* bytes) {
  // Surrogates and codes past the last one have no UTF-8 form; `bytes` is left as it was.
  if (code > kLastCode || (code >= 0xD800 && code <= 0xDFFF)) return false;
  if (code < 0x80) {
    *bytes += static_cast<char>(code);
  } else if (code < 0x800) {
    *bytes += static_cast<char>(0xC0 | (code >> 6));
    *bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *bytes += static_cast<char>(0xE0 | (code >> 12));
    *bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *bytes += static_cast<char>(0xF0 | (code >> 18));
    *bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *bytes += static_cast<char>(0x80 | (code & 0x3F));
  }
  return true;
}

// The tables turned round: for every code, the bytes of its encoding, big-endian in one
// number; 0 for none.
class EncodingMap {
 public:
  explicit EncodingMap(TextEncoding encoding) : m_basic(std::make_unique<uint32_t[]>(0x10000)) {
    const EncodingTables& tables = TablesOf(encoding);
    // The first sequence that decodes to a code is its encoding, unless an exception says
    // otherwise.
    for (uint32_t byte = 0x80; byte <= 0xFF; ++byte) Add(tables.singleByte[byte - 0x80], byte);
    for (uint32_t lead = kFirstLead; lead <= 0xFE; ++lead) {
      for (uint32_t trail = kFirstTrail; trail <= 0xFE; ++trail) {
        Add(tables.twoByte[(lead - kFirstLead) * kTrailCount + (trail - kFirstTrail)],
            lead << 8 | trail);
      }
    }
    if (tables.fourByte) {
      for (const FourByteRun& run : kGb18030FourByteRuns) {
        for (uint32_t step = 0; step < run.count; ++step) {
          Add(run.code + step, FourByteSequence(run.linear + step));
        }
      }
    }
    // Exceptions come last and assign outright, where Add keeps what is there; applied earlier,
    // they could not replace an encoding already entered.
    for (size_t index = 0; index < tables.exceptionCount; ++index) {
      const EncodingException& exception = tables.exceptions[index];
      if (exception.code < 0x10000) {
        m_basic[exception.code] = exception.bytes;
      } else {
        m_supplementary[exception.code] = exception.bytes;
      }
    }
    m_fourByte = tables.fourByte;
  }

  uint32_t Bytes(char32_t code) const {
    if (code < 0x10000) return m_basic[code];
    // Looked up before the computed form, so that a table sequence or an exception wins over it,
    // even an exception of 0, which makes the code unencodable.
    const auto found = m_supplementary.find(code);
    if (found != m_supplementary.end()) return found->second;
    if (!m_fourByte || code > kLastCode) return 0;
    return FourByteSequence(kFirstSupplementaryLinear + (code - kFirstSupplementary));
  }

 private:
  // Undoes the mixed radix of DecodeMultiByte, last byte first. U+20000 has index 189000 + 65536 =
  // 254536, which yields 36, 82, 32 and 95, hence 95 32 82 36.
  static uint32_t FourByteSequence(uint32_t linear) {
    const uint32_t fourth = '0' + linear % 10;
    linear /= 10;
    const uint32_t third = kFirstLead + linear % 126;
    linear /= 126;
    const uint32_t second = '0' + linear % 10;
    const uint32_t first = kFirstLead + linear / 10;
    return first << 24 | second << 16 | third << 8 | fourth;
  }

  void Add(char32_t code, uint32_t bytes) {
    if (code == 0) return;
    if (code < 0x10000) {
      if (m_basic[code] == 0) m_basic[code] = bytes;
    } else {
      // Like the test above, emplace leaves an earlier sequence in place, so the order of the
      // constructor's loops decides which one stands.
      m_supplementary.emplace(code, bytes);
    }
  }

  std::unique_ptr<uint32_t[]> m_basic;
  std::map<char32_t, uint32_t> m_supplementary;  // the few past U+FFFF that the tables hold
  bool m_fourByte = false;
};

// The first call builds both maps, whichever encoding it asks for.
const EncodingMap& EncodingMapOf(TextEncoding encoding) {
  // Made on first use, once for all threads.
  static const EncodingMap kGb18030(TextEncoding::kGb18030);
  static const EncodingMap kBig5(TextEncoding::kBig5);
  return encoding == TextEncoding::kBig5 ? kBig5 : kGb18030;
}

}  // namespace

// `text` must not be empty. It may run on past the character; the result says how many bytes
// belong to it.
size_t DecodeCharacter(TextEncoding encoding, std::string_view text, char32_t* code) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) {
    *code = lead;
    return 1;
  }
  if (encoding != TextEncoding::kUtf8) return DecodeMultiByte(encoding, text, code);
  const size_t length = Utf8CharacterLength(text, 0);
  if (length != 0) *code = DecodeUtf8(text, length);
  return length;
}

bool EncodeCharacter(TextEncoding encoding, char32_t code, std::string* bytes) {
  if (code < 0x80) {
    *bytes += static_cast<char>(code);
    return true;
  }
  if (encoding == TextEncoding::kUtf8) return EncodeUtf8(code, bytes);
  const uint32_t sequence = EncodingMapOf(encoding).Bytes(code);
  if (sequence == 0) return false;
  // No sequence has three bytes. Multi-byte ones start with 81 or more, so the size of the number
  // tells its length: 0x8140 is two bytes, 0x81308130 four.
  const int length = sequence > 0xFFFFFF ? 4 : sequence > 0xFF ? 2 : 1;
  for (int shift = (length - 1) * 8; shift >= 0; shift -= 8) {
    *bytes += static_cast<char>((sequence >> shift) & 0xFF);
  }
  return true;
}

// Appends to `output` without clearing it. On failure the characters before the bad one stay
// there, and `*stoppedAt` is the byte offset in `input` where that one begins; on success
// `*stoppedAt` is not written. Empty input succeeds.
bool ConvertText(TextEncoding from, TextEncoding to, std::string_view input, std::string* output,
                 size_t* stoppedAt) {
  for (size_t at = 0; at < input.size();) {
    char32_t code = 0;
    const size_t length = DecodeCharacter(from, input.substr(at), &code);
    if (length == 0 || !EncodeCharacter(to, code, output)) {
      *stoppedAt = at;
      return false;
    }
    at += length;
  }
  return true;
}
