#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "phrases/encoding_detector.h"
#include "phrases/text_encoding.h"

namespace cli {

// The encoding --encoding names; nullopt for "auto", which leaves it to the file's bytes.
std::optional<TextEncoding> EncodingOfOption(const std::string& option);

// How the encoding of a file was settled, in words: "as --encoding names it" without a
// decision, else "clear-cut" or "ambiguous: " and why.
std::string DecisionText(const std::optional<EncodingDecision>& decision);

// The name that asks for a phrase file in UTF-16 to be read, which only convert takes.
inline constexpr char kUtf16Option[] = "utf-16";

// The whole of a text in UTF-16 (of `order`, after its byte-order mark if it has one) in UTF-8.
// False when it holds a unit that is no character; `error` then says where.
bool Utf16ToUtf8(std::string_view bytes, Utf16ByteOrder order, std::string* utf8,
                 std::string* error);

// The texts of one phrase file, in the file's encoding, against the UTF-8 that people and the
// other formats read and write.
class FileText {
 public:
  // `phrasesDecode`: every phrase that ToUtf8 and AppendPhraseForPeople will be given is known
  // to decode in the encoding, so that they need not look at UTF-8 phrases again.
  explicit FileText(TextEncoding encoding, bool phrasesDecode = false);

  TextEncoding Encoding() const { return m_encoding; }
  const char* EncodingName() const { return ::EncodingName(m_encoding); }

  // `bytes` in UTF-8, in `text`: `bytes` themselves when they are UTF-8 already, otherwise
  // their conversion, kept in `buffer`. False when some of them are no character of the
  // encoding.
  bool ToUtf8(std::string_view bytes, std::string* buffer, std::string_view* text) const;
  // UTF-8 `text` in the encoding, in `bytes`. False when the text is no UTF-8, or holds a
  // character the encoding cannot represent; `refusal` then says which, in words.
  bool FromUtf8(std::string_view text, std::string* bytes, std::string* refusal) const;

  // `bytes` as DisplayText shows them, after conversion: a byte that is no character of the
  // encoding shows as \xNN.
  std::string ForPeople(std::string_view bytes, size_t maxCharacters = 0) const;
  void AppendForPeople(std::string* shown, std::string_view bytes, size_t maxCharacters = 0) const;
  // A phrase of the table, appended as AppendForPeople shows it.
  void AppendPhraseForPeople(std::string* shown, std::string_view phrase) const;
  // Whether AppendPhraseForPeople appends `phrase` as it is.
  bool PhraseShowsAsItIs(std::string_view phrase) const;
  // The bytes of the character at `text[at]`, 1 for a byte that begins none.
  size_t CharacterLength(std::string_view text, size_t at) const;

 private:
  bool IsUtf8File() const { return m_encoding == TextEncoding::kUtf8; }

  TextEncoding m_encoding;
  bool m_phrasesDecode;
};

}  // namespace cli
