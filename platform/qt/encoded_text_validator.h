#pragma once

#include <QByteArray>
#include <QLineEdit>
#include <QValidator>

#include "platform/qt/text_conversion.h"

namespace platform {

// Keeps an edit box to what its bytes can hold: at most `maxBytes` bytes in the codec's
// encoding, whole characters only, whether typed or pasted. What does not fit is left out of
// the end of the insertion, with a beep; an insertion holding a character that the encoding
// cannot represent is refused, and string `refusalMessageId` says so (%1 the encoding, %2
// the character, %3 its code as U+XXXX) once the key or paste has been handled.
//
// It also remembers the bytes the box was last filled with: as long as the box shows their
// text, Bytes gives back those bytes, whatever they are, so that an entry not edited keeps
// bytes that no encoding could write again. Bytes that begin no character of the encoding
// show as stand-ins (TextCodec::ToEditableText), which give back their bytes when the text
// around them is edited; typed or pasted text cannot bring in a stand-in.
class EncodedTextValidator final : public QValidator {
 public:
  EncodedTextValidator(const TextCodec& codec, int maxBytes, int refusalMessageId, QLineEdit* edit);

  // Fills the box with the text of `length` bytes and remembers them.
  void SetBytes(const char* bytes, int length);
  // The box's bytes, at most `maxBytes` of them, cut after a whole character.
  QByteArray Bytes(int maxBytes) const;
  // Whether the box shows what SetBytes filled it with, unedited.
  bool ShowsFilledText() const;

  State validate(QString& input, int& position) const override;

  // The validator of a box, or null when the box has none.
  static EncodedTextValidator* Of(const QWidget* edit);

 private:
  static qsizetype Unlimited(const QString& text);
  qsizetype BytesOf(const QString& text) const;
  // Whether `text` holds a stand-in more often than the text the box was filled with.
  bool HasStandInsBeyondTheFilledText(const QString& text) const;
  void TellRefusal(char32_t character) const;

  QLineEdit* m_edit;
  TextCodec m_codec;
  int m_maxBytes;
  int m_refusalMessageId;
  QByteArray m_filledBytes;
  QString m_filledText;    // what m_filledBytes show as; null while the box was never filled
  QString m_previousText;  // the text before the change being validated
};

}  // namespace platform
