#include "cli/display_text.h"

#include <array>

#include "phrases/utf8.h"

namespace cli {

namespace {

void AppendEscape(std::string* shown, unsigned char byte) {
  switch (byte) {
    case '\t':
      shown->append("\\t");
      return;
    case '\r':
      shown->append("\\r");
      return;
    case '\n':
      shown->append("\\n");
      return;
    case '\0':
      shown->append("\\0");
      return;
    default:
      static constexpr char kHexDigits[] = "0123456789ABCDEF";
      shown->append("\\x");
      shown->push_back(kHexDigits[byte >> 4]);
      shown->push_back(kHexDigits[byte & 0x0F]);
  }
}

// C0 controls, DEL, and the C1 controls U+0080 to U+009F, which terminals obey as well.
bool IsControl(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) return lead < 0x20 || lead == 0x7F;
  return lead == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
}

// True when `bytes` show as they are: UTF-8 with no control character. Most phrases are, and
// these two quick passes (one when the bytes are known to be UTF-8) are cheaper than taking
// them apart character by character.
bool ShowsAsItIs(std::string_view bytes, bool knownUtf8) {
  // The bytes that may begin a control character: C0, DEL, and the lead byte of C1.
  static constexpr std::array<bool, 256> kMayBeControl = [] {
    std::array<bool, 256> table{};
    for (int byte = 0; byte < 0x20; ++byte) table[byte] = true;
    table[0x7F] = table[0xC2] = true;
    return table;
  }();
  for (size_t at = 0; at < bytes.size(); ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (!kMayBeControl[byte]) continue;
    if (byte != 0xC2) return false;
    // The C1 controls, U+0080 to U+009F.
    if (at + 1 < bytes.size() && static_cast<unsigned char>(bytes[at + 1]) < 0xA0) return false;
  }
  return knownUtf8 || IsValidUtf8(bytes);
}

}  // namespace

std::string DisplayText(std::string_view bytes, size_t maxCharacters) {
  std::string shown;
  AppendDisplayText(&shown, bytes, maxCharacters);
  return shown;
}

void AppendDisplayText(std::string* shown, std::string_view bytes, size_t maxCharacters,
                       bool knownUtf8) {
  // No character is wider than a byte, so a text no longer than the limit is never cut.
  if ((maxCharacters == 0 || bytes.size() <= maxCharacters) && ShowsAsItIs(bytes, knownUtf8)) {
    shown->append(bytes);
    return;
  }
  size_t characters = 0;
  for (size_t at = 0; at < bytes.size(); ++characters) {
    if (maxCharacters != 0 && characters == maxCharacters) {
      shown->append("…");
      break;
    }
    const size_t length = Utf8CharacterLength(bytes, at);
    if (length == 0) {
      AppendEscape(shown, static_cast<unsigned char>(bytes[at++]));
      continue;
    }
    const std::string_view character = bytes.substr(at, length);
    if (IsControl(character)) {
      for (const char byte : character) AppendEscape(shown, static_cast<unsigned char>(byte));
    } else {
      shown->append(character);
    }
    at += length;
  }
}

std::string InQuotes(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.push_back('"');
  quoted.append(text);
  quoted.push_back('"');
  return quoted;
}

}  // namespace cli
