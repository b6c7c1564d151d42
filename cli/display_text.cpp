#include "cli/display_text.h"

#include <array>
#include <cstdint>

#include "phrases/byte_vectors.h"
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

// The controls of the bidirectional algorithm, in UTF-8, and how they are shown: they make a
// terminal show text in another order than it is stored (U+202E before "txt.exe" shows
// "exe.txt"). The escape is the code point, as C and JSON write it.
struct BidirectionalControl {
  std::string_view utf8;
  std::string_view escape;
};
constexpr BidirectionalControl kBidirectionalControls[] = {
    {"\xD8\x9C", "\\u061C"},     {"\xE2\x80\x8E", "\\u200E"}, {"\xE2\x80\x8F", "\\u200F"},
    {"\xE2\x80\xAA", "\\u202A"}, {"\xE2\x80\xAB", "\\u202B"}, {"\xE2\x80\xAC", "\\u202C"},
    {"\xE2\x80\xAD", "\\u202D"}, {"\xE2\x80\xAE", "\\u202E"}, {"\xE2\x81\xA6", "\\u2066"},
    {"\xE2\x81\xA7", "\\u2067"}, {"\xE2\x81\xA8", "\\u2068"}, {"\xE2\x81\xA9", "\\u2069"},
};

// The escape of `character` when it is a bidirectional control; empty otherwise.
std::string_view BidirectionalEscape(std::string_view character) {
  for (const BidirectionalControl& control : kBidirectionalControls) {
    if (character == control.utf8) return control.escape;
  }
  return {};
}

// The bytes that may begin a character shown as an escape: C0, DEL, and the lead bytes of
// C1 and of the bidirectional controls.
constexpr std::array<bool, 256> kMayBeEscaped = [] {
  std::array<bool, 256> table{};
  for (int byte = 0; byte < 0x20; ++byte) table[byte] = true;
  table[0x7F] = table[0xC2] = table[0xD8] = table[0xE2] = true;
  return table;
}();

// The bytes of `bytes` that kMayBeEscaped marks.
byte_vectors::Marks MayBeEscaped(byte_vectors::Bytes bytes) {
  using byte_vectors::Splat;
  // Below 0x20 exactly when the top three bits are clear, and C2 and E2 differ in one bit only:
  // fewer tests than a comparison for each, and no unsigned comparison, which takes several
  // instructions where the machine compares signed bytes only.
  static_assert((0xC2 | 0x20) == 0xE2);
  return ((bytes & Splat(0xE0)) == Splat(0)) | (bytes == Splat(0x7F)) |
         ((bytes | Splat(0x20)) == Splat(0xE2)) | (bytes == Splat(0xD8));
}

// Whether the character at `bytes[at]`, which kMayBeEscaped marks, is shown as an escape
// although it is UTF-8; `keepLayout` keeps tabs and line ends.
bool IsEscapedAt(std::string_view bytes, size_t at, bool keepLayout) {
  const size_t length = Utf8CharacterLength(bytes, at);
  if (length == 0) return true;
  const std::string_view character = bytes.substr(at, length);
  if (keepLayout && length == 1 &&
      (character[0] == '\t' || character[0] == '\n' || character[0] == '\r')) {
    return false;
  }
  return IsControl(character) || !BidirectionalEscape(character).empty();
}

// True when `bytes` show as they are: UTF-8 with no character shown as an escape. Most
// phrases are, and these quick passes (one when the bytes are known to be UTF-8) are cheaper
// than taking them apart character by character.
bool ShowsAsItIs(std::string_view bytes, bool knownUtf8, bool keepLayout) {
  // Sixteen bytes at a time past those that hold no byte that kMayBeEscaped marks.
  const auto mayBeEscaped = [](uint8_t byte) { return kMayBeEscaped[byte]; };
  for (size_t at = byte_vectors::NextMarked(bytes, 0, MayBeEscaped, mayBeEscaped);
       at < bytes.size();
       at = byte_vectors::NextMarked(bytes, at + 1, MayBeEscaped, mayBeEscaped)) {
    if (kMayBeEscaped[static_cast<unsigned char>(bytes[at])] &&
        IsEscapedAt(bytes, at, keepLayout)) {
      return false;
    }
  }
  return knownUtf8 || IsValidUtf8(bytes);
}

void AppendShown(std::string* shown, std::string_view bytes, size_t maxCharacters, bool knownUtf8,
                 bool keepLayout) {
  // No character is wider than a byte, so a text no longer than the limit is never cut.
  if ((maxCharacters == 0 || bytes.size() <= maxCharacters) &&
      ShowsAsItIs(bytes, knownUtf8, keepLayout)) {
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
    if (!kMayBeEscaped[static_cast<unsigned char>(character[0])] ||
        !IsEscapedAt(bytes, at, keepLayout)) {
      shown->append(character);
    } else if (const std::string_view escape = BidirectionalEscape(character); !escape.empty()) {
      shown->append(escape);
    } else {
      for (const char byte : character) AppendEscape(shown, static_cast<unsigned char>(byte));
    }
    at += length;
  }
}

}  // namespace

std::string DisplayText(std::string_view bytes, size_t maxCharacters) {
  std::string shown;
  AppendDisplayText(&shown, bytes, maxCharacters);
  return shown;
}

void AppendDisplayText(std::string* shown, std::string_view bytes, size_t maxCharacters,
                       bool knownUtf8) {
  AppendShown(shown, bytes, maxCharacters, knownUtf8, /*keepLayout=*/false);
}

bool DisplaysUnchanged(std::string_view bytes, bool knownUtf8) {
  return ShowsAsItIs(bytes, knownUtf8, /*keepLayout=*/false);
}

void AppendForTerminal(std::string* shown, std::string_view bytes) {
  AppendShown(shown, bytes, 0, /*knownUtf8=*/false, /*keepLayout=*/true);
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
