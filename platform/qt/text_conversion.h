#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <string>

// The one place where the application's byte strings meet Qt's strings. The program's own
// texts are UTF-8; a phrase file's texts are in the file's encoding, which TextCodec knows.
namespace platform {

// `length` bytes of UTF-8 at `bytes`, or up to the NUL when `length` is negative.
QString TextFromBytes(const char* bytes, qsizetype length = -1);

// Copies as much of `text` as fits in size - 1 bytes of UTF-8 into `buffer` and terminates
// it, never cutting a multi-byte character in half. Returns the number of bytes copied.
int CopyTextToBytes(const QString& text, char* buffer, int size);

// Converts between Qt's strings and bytes in one encoding, through iconv. Copies share the
// conversion state, so a codec is for one thread.
class TextCodec {
 public:
  // `encodingName` as iconv knows it, "UTF-8", "GB18030" or "Big5" for instance; an encoding
  // that iconv does not know is taken as UTF-8.
  explicit TextCodec(const char* encodingName = "UTF-8");

  const std::string& Name() const { return m_name; }

  // The text of `length` bytes; each byte that begins no character shows as U+FFFD.
  QString ToText(const char* bytes, qsizetype length) const;

  struct Encoded {
    QByteArray bytes;
    qsizetype textTaken = 0;  // the UTF-16 units of the text that `bytes` stands for
    // The first character the encoding cannot represent, where the conversion stopped.
    std::optional<char32_t> unrepresentable;
  };
  // The bytes of the whole characters at the start of `text` that fit in `maxBytes`,
  // stopping before a character the encoding has no bytes for.
  Encoded FromText(const QString& text, qsizetype maxBytes) const;

  // The text of `length` bytes for a box to edit: each byte that begins no character shows
  // as a stand-in of its own, which FromEditableText turns back into that byte, so that the
  // bytes survive editing around them. A character whose code is a stand-in's shows as the
  // stand-ins of its bytes, so that every stand-in means a byte.
  QString ToEditableText(const char* bytes, qsizetype length) const;
  // FromText for such a text: a stand-in takes one byte, the byte it stands for.
  Encoded FromEditableText(const QString& text, qsizetype maxBytes) const;
  // The stand-in of `byte`: a private-use code that no font draws, so it shows as a box.
  static char32_t StandInOf(unsigned char byte) { return kFirstStandIn + byte; }
  static bool IsStandIn(char32_t character) {
    return character >= kFirstStandIn && character < kFirstStandIn + 256;
  }

 private:
  static constexpr char32_t kFirstStandIn = 0x10FF00;

  struct Descriptors;
  std::string m_name;
  std::shared_ptr<Descriptors> m_descriptors;
};

}  // namespace platform
