#include "platform/win32/encoded_wide_text.h"

#include "phrases/character_codec.h"

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kFirstSupplementary = 0x10000;

void AppendCode(char32_t code, std::wstring* text) {
  if (code < kFirstSupplementary) {
    text->push_back(static_cast<wchar_t>(code));
    return;
  }
  const char32_t offset = code - kFirstSupplementary;
  text->push_back(static_cast<wchar_t>(0xD800 + (offset >> 10)));
  text->push_back(static_cast<wchar_t>(0xDC00 + (offset & 0x3FF)));
}

bool IsHighSurrogate(wchar_t unit) {
  return unit >= 0xD800 && unit < 0xDC00;
}

bool IsLowSurrogate(wchar_t unit) {
  return unit >= 0xDC00 && unit < 0xE000;
}

}  // namespace

TextEncoding EncodingOrUtf8(const char* encodingName) {
  return EncodingFromName(encodingName != nullptr ? encodingName : "")
      .value_or(TextEncoding::kUtf8);
}

char32_t CodeAt(std::wstring_view text, size_t index, size_t* units) {
  const wchar_t unit = text[index];
  // The bounds test must come before the second unit is read; a high surrogate at the very end
  // counts as one unit.
  if (IsHighSurrogate(unit) && index + 1 < text.size() && IsLowSurrogate(text[index + 1])) {
    *units = 2;
    return kFirstSupplementary + ((char32_t{unit} - 0xD800) << 10) + (text[index + 1] - 0xDC00);
  }
  *units = 1;
  return unit;
}

std::wstring WideFromEncoded(TextEncoding encoding, std::string_view bytes) {
  std::wstring text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    char32_t code = kReplacement;
    const size_t length = DecodeCharacter(encoding, bytes, &code);
    AppendCode(length > 0 ? code : kReplacement, &text);
    // Skipping one byte after a failure keeps the loop moving and lets a character begin at the
    // next byte.
    bytes.remove_prefix(length > 0 ? length : 1);
  }
  return text;
}

std::wstring EditableWideFromEncoded(TextEncoding encoding, std::string_view bytes) {
  std::wstring text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    char32_t code = 0;
    const size_t length = DecodeCharacter(encoding, bytes, &code);
    if (length > 0 && !IsStandIn(code)) {
      AppendCode(code, &text);
      bytes.remove_prefix(length);
      continue;
    }
    // No character, or one that would read as stand-ins: each of its bytes stands alone.
    const size_t standing = length > 0 ? length : 1;
    for (size_t index = 0; index < standing; ++index) {
      AppendCode(kFirstStandIn + static_cast<unsigned char>(bytes[index]), &text);
    }
    bytes.remove_prefix(standing);
  }
  return text;
}

EncodedText EncodedFromEditableWide(TextEncoding encoding, std::wstring_view text,
                                    size_t maxBytes) {
  EncodedText encoded;
  std::string character;
  for (size_t index = 0; index < text.size();) {
    size_t units = 0;
    const char32_t code = CodeAt(text, index, &units);
    character.clear();
    if (IsStandIn(code)) {
      character.push_back(static_cast<char>(code - kFirstStandIn));
    } else if (!EncodeCharacter(encoding, code, &character)) {
      encoded.unrepresentable = code;
      break;
    }
    // Tested before either total grows, so bytes and wideTaken stay in step. With room for 3
    // bytes, "éé" in UTF-8 gives 2 bytes and 1 unit, and unrepresentable stays empty.
    if (encoded.bytes.size() + character.size() > maxBytes) break;
    encoded.bytes += character;
    encoded.wideTaken += units;
    index += units;
  }
  return encoded;
}

}  // namespace platform
