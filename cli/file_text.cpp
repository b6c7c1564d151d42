/*
 * Carries text between a phrase file's encoding and UTF-8, and makes it fit to show to people. A
 * FileText is fixed to one encoding; for a UTF-8 file its methods work on the bytes directly, for
 * others they go through ConvertText. ToUtf8 and FromUtf8 are strict and return false at what they
 * cannot convert, while the methods for display carry on past stray bytes. UTF-16 is handled
 * apart, by a function that converts a whole text at once.
 */
#include "cli/file_text.h"

#include <algorithm>

#include "cli/display_text.h"
#include "phrases/character_codec.h"
#include "phrases/utf8.h"

namespace cli {

std::optional<TextEncoding> EncodingOfOption(const std::string& option) {
  if (option == "auto") return std::nullopt;
  return EncodingFromName(option);
}

std::string DecisionText(const std::optional<EncodingDecision>& decision) {
  if (!decision) return "as --encoding names it";
  switch (decision->certainty) {
    case EncodingCertainty::kCloseScores:
      return "ambiguous: another encoding reads nearly as well";
    case EncodingCertainty::kTooLittleText:
      return "ambiguous: too little text to tell";
    case EncodingCertainty::kClearCut:
      break;
  }
  return "clear-cut";
}

bool Utf16ToUtf8(std::string_view bytes, Utf16ByteOrder order, std::string* utf8,
                 std::string* error) {
  const std::string_view mark =
      order == Utf16ByteOrder::kLittleEndian ? std::string_view("\xFF\xFE") : "\xFE\xFF";
  // The mark's length is kept so that the position in an error counts from the start of the file,
  // mark included.
  const size_t skipped = bytes.starts_with(mark) ? mark.size() : 0;
  bytes.remove_prefix(skipped);
  utf8->clear();
  const auto unit = [&](size_t at) -> char32_t {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return order == Utf16ByteOrder::kLittleEndian ? first | second << 8 : first << 8 | second;
  };
  size_t at = 0;
  while (bytes.size() - at >= 2) {
    char32_t code = unit(at);
    size_t length = 2;
    // A high surrogate and a low one make one character past U+FFFF.
    if (code >= 0xD800 && code <= 0xDBFF && bytes.size() - at >= 4) {
      const char32_t low = unit(at + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600.
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        length = 4;
      }
    }
    // A surrogate left alone is no character.
    if (!EncodeCharacter(TextEncoding::kUtf8, code, utf8)) break;
    at += length;
  }
  // An odd byte at the end also leaves the loop early and fails here: a mark, one good unit and a
  // single byte are reported at byte 2 + 2 + 1 = 5.
  if (at == bytes.size()) return true;
  *error = "holds bytes that are no UTF-16 text, at byte " + std::to_string(skipped + at + 1);
  return false;
}

FileText::FileText(TextEncoding encoding, bool phrasesDecode)
    : m_encoding(encoding), m_phrasesDecode(phrasesDecode) {}

// The resulting view points into `bytes` for a UTF-8 file and into `buffer` otherwise, so both
// must outlive it.
bool FileText::ToUtf8(std::string_view bytes, std::string* buffer, std::string_view* text) const {
  if (IsUtf8File()) {
    *text = bytes;
    return m_phrasesDecode || IsValidUtf8(bytes);
  }
  buffer->clear();
  size_t stoppedAt = 0;
  const bool converted = ConvertText(m_encoding, TextEncoding::kUtf8, bytes, buffer, &stoppedAt);
  *text = *buffer;
  return converted;
}

bool FileText::FromUtf8(std::string_view text, std::string* bytes, std::string* refusal) const {
  bytes->clear();
  if (!IsValidUtf8(text)) {
    *refusal = "the text is not UTF-8";
    return false;
  }
  if (IsUtf8File()) {
    bytes->assign(text);
    return true;
  }
  size_t stoppedAt = 0;
  if (ConvertText(TextEncoding::kUtf8, m_encoding, text, bytes, &stoppedAt)) return true;
  // Conversion stopped at the first character the encoding lacks; its whole UTF-8 sequence is cut
  // out so that the message can show it.
  const std::string_view character = text.substr(stoppedAt, Utf8CharacterLength(text, stoppedAt));
  *refusal = InQuotes(DisplayText(character)) + " cannot be written in " + EncodingName();
  return false;
}

void FileText::AppendPhraseForPeople(std::string* shown, std::string_view phrase) const {
  if (IsUtf8File() && m_phrasesDecode) {
    AppendDisplayText(shown, phrase, 0, true);
    return;
  }
  AppendForPeople(shown, phrase);
}

// False does not mean that the phrase would look different: outside UTF-8 even plain ASCII gets
// it.
bool FileText::PhraseShowsAsItIs(std::string_view phrase) const {
  // A phrase in another encoding shows as its conversion, which is only worth making to show it.
  return IsUtf8File() && DisplaysUnchanged(phrase, m_phrasesDecode);
}

std::string FileText::ForPeople(std::string_view bytes, size_t maxCharacters) const {
  std::string shown;
  AppendForPeople(&shown, bytes, maxCharacters);
  return shown;
}

void FileText::AppendForPeople(std::string* shown, std::string_view bytes,
                               size_t maxCharacters) const {
  if (IsUtf8File()) {
    AppendDisplayText(shown, bytes, maxCharacters);
    return;
  }
  std::string text;
  // Each failed round keeps what was converted before the stray byte and drops at least that byte
  // from `bytes`, so the loop ends.
  for (size_t stoppedAt = 0;
       !ConvertText(m_encoding, TextEncoding::kUtf8, bytes, &text, &stoppedAt);) {
    // The stray byte shows as an escape, as it shows in a UTF-8 file.
    AppendDisplayText(&text, bytes.substr(stoppedAt, 1));
    bytes.remove_prefix(stoppedAt + 1);
  }
  // The limit applies here, to the joined text, rather than to each converted stretch.
  AppendDisplayText(shown, text, maxCharacters);
}

size_t FileText::CharacterLength(std::string_view text, size_t at) const {
  // The floor of 1 keeps a caller that steps by this length from standing still on a byte that
  // begins no character.
  if (IsUtf8File()) return std::max<size_t>(Utf8CharacterLength(text, at), 1);
  return static_cast<size_t>(
      CharacterLengthIn(m_encoding)(text.data() + at, static_cast<int32_t>(text.size() - at)));
}

}  // namespace cli
