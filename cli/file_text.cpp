#include "cli/file_text.h"

#include <algorithm>
#include <cerrno>

#include "cli/display_text.h"
#include "phrases/utf8.h"

namespace cli {

namespace {

const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);

// Converts all of `input` with `conversion`. On a byte sequence it cannot convert it stops,
// returns false and leaves `*stoppedAt` at the offset of that sequence.
bool Convert(iconv_t conversion, std::string_view input, std::string* output, size_t* stoppedAt) {
  iconv(conversion, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size();
  char buffer[4096];
  while (inLeft > 0) {
    char* out = buffer;
    size_t outLeft = sizeof(buffer);
    const size_t result = iconv(conversion, &in, &inLeft, &out, &outLeft);
    output->append(buffer, static_cast<size_t>(out - buffer));
    if (result == static_cast<size_t>(-1) && errno != E2BIG) {
      *stoppedAt = input.size() - inLeft;
      return false;
    }
  }
  return true;
}

}  // namespace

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
  const size_t skipped = bytes.starts_with(mark) ? mark.size() : 0;
  bytes.remove_prefix(skipped);
  const iconv_t conversion = iconv_open("UTF-8", Utf16EncodingName(order));
  utf8->clear();
  size_t stoppedAt = 0;
  const bool converted =
      conversion != kNoConversion && Convert(conversion, bytes, utf8, &stoppedAt);
  if (conversion != kNoConversion) iconv_close(conversion);
  if (!converted) {
    *error =
        "holds bytes that are no UTF-16 text, at byte " + std::to_string(skipped + stoppedAt + 1);
  }
  return converted;
}

FileText::FileText(TextEncoding encoding, bool phrasesDecode)
    : m_encoding(encoding), m_phrasesDecode(phrasesDecode) {
  if (IsUtf8File()) return;
  m_toUtf8 = iconv_open("UTF-8", ::EncodingName(encoding));
  m_fromUtf8 = iconv_open(::EncodingName(encoding), "UTF-8");
}

FileText::~FileText() {
  if (m_toUtf8 != kNoConversion) iconv_close(m_toUtf8);
  if (m_fromUtf8 != kNoConversion) iconv_close(m_fromUtf8);
}

bool FileText::ToUtf8(std::string_view bytes, std::string* buffer, std::string_view* text) const {
  if (IsUtf8File()) {
    *text = bytes;
    return m_phrasesDecode || IsValidUtf8(bytes);
  }
  buffer->clear();
  size_t stoppedAt = 0;
  const bool converted = Convert(m_toUtf8, bytes, buffer, &stoppedAt);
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
  if (Convert(m_fromUtf8, text, bytes, &stoppedAt)) return true;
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
  for (size_t stoppedAt = 0; !Convert(m_toUtf8, bytes, &text, &stoppedAt);) {
    // The stray byte shows as an escape, as it shows in a UTF-8 file.
    AppendDisplayText(&text, bytes.substr(stoppedAt, 1));
    bytes.remove_prefix(stoppedAt + 1);
  }
  AppendDisplayText(shown, text, maxCharacters);
}

size_t FileText::CharacterLength(std::string_view text, size_t at) const {
  if (IsUtf8File()) return std::max<size_t>(Utf8CharacterLength(text, at), 1);
  return static_cast<size_t>(
      CharacterLengthIn(m_encoding)(text.data() + at, static_cast<int32_t>(text.size() - at)));
}

}  // namespace cli
