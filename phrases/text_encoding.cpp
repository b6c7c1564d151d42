#include "phrases/text_encoding.h"

#include <cctype>
#include <string>

namespace {

// Upper case, without '-' and '_', so that "utf-8", "UTF8" and "Utf_8" compare equal.
std::string NormalisedName(std::string_view name) {
  std::string normalised;
  for (const char c : name) {
    if (c == '-' || c == '_') continue;
    normalised += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return normalised;
}

// The codeset part of a locale name such as "zh_TW.Big5@modifier".
std::string_view CodesetOfLocaleName(std::string_view name) {
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return {};
  const std::string_view codeset = name.substr(dot + 1);
  return codeset.substr(0, codeset.find('@'));
}

bool IsLeadByte(unsigned char byte) {
  return byte >= 0x81 && byte != 0xFF;
}

int32_t Big5CharacterLength(const char* text, int32_t remaining) {
  return remaining >= 2 && IsLeadByte(static_cast<unsigned char>(text[0])) ? 2 : 1;
}

// GB18030's four-byte characters have a digit as their second byte; its other characters
// outside ASCII are a lead byte and one more, as in Big5.
int32_t Gb18030CharacterLength(const char* text, int32_t remaining) {
  const int32_t length = Big5CharacterLength(text, remaining);
  if (length == 1 || text[1] < '0' || text[1] > '9') return length;
  return remaining >= 4 ? 4 : 1;
}

// The encoding the territory of a locale name prefers: a file brought from a Big5 system is
// still Big5 when its user's locale has moved to UTF-8.
std::optional<TextEncoding> EncodingOfTerritory(std::string_view name) {
  const size_t underscore = name.find('_');
  if (underscore == std::string_view::npos) return std::nullopt;
  const std::string_view rest = name.substr(underscore + 1);
  const std::string_view territory = rest.substr(0, rest.find_first_of(".@"));
  for (const char* big5 : {"TW", "HK", "MO"}) {
    if (territory == big5) return TextEncoding::kBig5;
  }
  for (const char* gb : {"CN", "SG"}) {
    if (territory == gb) return TextEncoding::kGb18030;
  }
  return std::nullopt;
}

// UTF-8 tells nothing of which Chinese text a user writes, and a UTF-8 file is known by its
// bytes.
std::optional<TextEncoding> ChineseEncoding(std::optional<TextEncoding> encoding) {
  return encoding == TextEncoding::kUtf8 ? std::nullopt : encoding;
}

}  // namespace

const char* EncodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kGb18030:
      return "GB18030";
    case TextEncoding::kBig5:
      return "Big5";
    case TextEncoding::kUtf8:
      break;
  }
  return "UTF-8";
}

std::optional<TextEncoding> EncodingFromName(std::string_view name) {
  const std::string normalised = NormalisedName(name);
  if (normalised == "UTF8") return TextEncoding::kUtf8;
  for (const char* gb : {"GB18030", "GBK", "GB2312", "CP936", "EUCCN"}) {
    if (normalised == gb) return TextEncoding::kGb18030;
  }
  for (const char* big5 : {"BIG5", "CP950", "BIG5HKSCS"}) {
    if (normalised == big5) return TextEncoding::kBig5;
  }
  return std::nullopt;
}

std::optional<TextEncoding> PreferredEncodingOfLocale(std::string_view name) {
  return PreferredEncodingOfLocale(name, CodesetOfLocaleName(name));
}

std::optional<TextEncoding> PreferredEncodingOfLocale(std::string_view name,
                                                      std::string_view codeset) {
  if (const std::optional<TextEncoding> encoding = EncodingOfTerritory(name)) return encoding;
  return ChineseEncoding(EncodingFromName(codeset));
}

CharacterLengthFunction CharacterLengthIn(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kGb18030:
      return &Gb18030CharacterLength;
    case TextEncoding::kBig5:
      return &Big5CharacterLength;
    case TextEncoding::kUtf8:
      break;
  }
  return nullptr;
}
