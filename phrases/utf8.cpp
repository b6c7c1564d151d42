#include "phrases/utf8.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "phrases/byte_vectors.h"

size_t Utf8CharacterLength(std::string_view text, size_t at) {
  const auto byte = [&](size_t offset) { return static_cast<unsigned char>(text[at + offset]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  // The range of the second byte narrows for the leads where shorter forms or surrogates
  // would otherwise slip through.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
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
    return 0;
  }
  if (text.size() - at < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t offset = 2; offset < length; ++offset) {
    if ((byte(offset) & 0xC0) != 0x80) return 0;
  }
  return length;
}

namespace {

// Whether the three lowest bytes of `bytes`, the first one lowest, are a character of three
// bytes whose second byte needs no narrower range than any continuation byte: a lead 1110xxxx
// other than E0 and ED, and two continuation bytes. The highest byte is not looked at.
bool IsPlainThreeByteCharacter(uint32_t bytes) {
  const uint32_t lead = bytes & 0xFFu;
  return (bytes & 0x00C0C0F0u) == 0x008080E0u && lead != 0xE0u && lead != 0xEDu;
}

// Whether the first fifteen of the sixteen bytes at `bytes` are five characters that
// IsPlainThreeByteCharacter takes.
bool IsFivePlainThreeByteCharacters(const unsigned char* bytes) {
  using byte_vectors::Splat;
  constexpr byte_vectors::Bytes kKept = {0xF0, 0xC0, 0xC0, 0xF0, 0xC0, 0xC0, 0xF0, 0xC0,
                                         0xC0, 0xF0, 0xC0, 0xC0, 0xF0, 0xC0, 0xC0, 0x00};
  constexpr byte_vectors::Bytes kPattern = {0xE0, 0x80, 0x80, 0xE0, 0x80, 0x80, 0xE0, 0x80,
                                            0x80, 0xE0, 0x80, 0x80, 0xE0, 0x80, 0x80, 0x00};
  constexpr byte_vectors::Marks kLeads = {-1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, 0};
  const byte_vectors::Bytes sixteen = byte_vectors::BytesAt(bytes);
  const byte_vectors::Marks narrowLeads =
      ((sixteen == Splat(0xE0)) | (sixteen == Splat(0xED))) & kLeads;
  return !byte_vectors::AnyMarked(((sixteen & kKept) != kPattern) | narrowLeads);
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  for (size_t at = 0; at < size;) {
    // ASCII runs go eight bytes at a time, and the ASCII bytes before the first other byte of
    // a word all at once.
    uint64_t eight;
    if (size - at >= sizeof(eight)) {
      std::memcpy(&eight, bytes + at, sizeof(eight));
      const uint64_t high = eight & 0x8080808080808080ULL;
      if (high == 0) {
        at += sizeof(eight);
        continue;
      }
      at += static_cast<size_t>(std::countr_zero(high)) / 8;
    }
    const unsigned char lead = bytes[at];
    if (lead < 0x80) {
      ++at;
      continue;
    }
    // Runs of three-byte characters, most of the common CJK range, one word each: a lead
    // 1110xxxx and two continuation bytes, and the leads whose second byte needs a narrower
    // range (E0, ED) left to the full check. The fourth byte of the word is read, not checked.
    static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
    // Five at a time while sixteen bytes are left, two while eight are: the lead of each and
    // the continuation bytes in one test, then that no lead is E0 or ED.
    while (size - at >= byte_vectors::kSize && IsFivePlainThreeByteCharacters(bytes + at)) {
      at += 15;
    }
    while (size - at >= sizeof(eight)) {
      std::memcpy(&eight, bytes + at, sizeof(eight));
      if ((eight & 0x0000C0C0F0C0C0F0ULL) != 0x00008080E08080E0ULL) break;
      const uint64_t leadNibbles = eight & 0x0F00000FULL;
      const uint64_t first = leadNibbles & 0x0F;
      const uint64_t second = leadNibbles >> 24;
      if (first == 0 || first == 0x0D || second == 0 || second == 0x0D) break;
      at += 6;
    }
    uint32_t four;
    while (size - at >= sizeof(four)) {
      std::memcpy(&four, bytes + at, sizeof(four));
      if (!IsPlainThreeByteCharacter(four)) break;
      at += 3;
    }
    // A text that ends in one, as most phrases of such characters do.
    if (size - at == 3 && IsPlainThreeByteCharacter(bytes[at] | bytes[at + 1] << 8 |
                                                    static_cast<uint32_t>(bytes[at + 2]) << 16)) {
      return true;
    }
    if (at == size || bytes[at] < 0x80) continue;
    const size_t length = Utf8CharacterLength(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

namespace {

bool IsContinuationByte(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

void CUtf8StreamCheck::Add(std::string_view piece) {
  if (!m_valid) return;
  // A character cut at the end of the last piece takes the continuation bytes that begin this
  // one; then it is whole, or broken.
  while (m_pendingSize > 0 && !piece.empty() && IsContinuationByte(piece.front()) &&
         m_pendingSize < sizeof(m_pending)) {
    m_pending[m_pendingSize++] = piece.front();
    piece.remove_prefix(1);
  }
  if (m_pendingSize > 0) {
    // Still cut: this piece held nothing but some of its continuation bytes.
    if (piece.empty() && m_pendingSize < sizeof(m_pending)) return;
    m_valid = m_isValid(std::string_view(m_pending, m_pendingSize));
    m_pendingSize = 0;
    if (!m_valid) return;
  }
  // A text splits at any byte that is no continuation byte into parts that are UTF-8 exactly
  // when the whole is: the last such byte among the last three may begin a cut character.
  size_t kept = piece.size();
  for (size_t back = 1; back <= 3 && back <= piece.size(); ++back) {
    if (!IsContinuationByte(piece[piece.size() - back])) {
      kept = piece.size() - back;
      break;
    }
  }
  if (kept < piece.size() && static_cast<unsigned char>(piece[kept]) < 0x80) ++kept;
  m_valid = m_isValid(piece.substr(0, kept));
  if (!m_valid) return;
  std::memcpy(m_pending, piece.data() + kept, piece.size() - kept);
  m_pendingSize = piece.size() - kept;
}

bool CUtf8StreamCheck::IsValidToTheEnd() const {
  return m_valid && m_isValid(std::string_view(m_pending, m_pendingSize));
}
