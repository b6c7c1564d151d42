#include "platform/qt/encoded_text_validator.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <array>

#include "platform/message_box.h"

namespace platform {

EncodedTextValidator::EncodedTextValidator(const TextCodec& codec, int maxBytes,
                                           int refusalMessageId, QLineEdit* edit)
    : QValidator(edit),
      m_edit(edit),
      m_codec(codec),
      m_maxBytes(maxBytes),
      m_refusalMessageId(refusalMessageId) {
  edit->setValidator(this);
  connect(edit, &QLineEdit::textChanged, this,
          [this](const QString& text) { m_previousText = text; });
  m_previousText = edit->text();
}

EncodedTextValidator* EncodedTextValidator::Of(const QWidget* edit) {
  const auto* lineEdit = qobject_cast<const QLineEdit*>(edit);
  if (lineEdit == nullptr) return nullptr;
  return dynamic_cast<EncodedTextValidator*>(const_cast<QValidator*>(lineEdit->validator()));
}

void EncodedTextValidator::SetBytes(const char* bytes, int length) {
  m_filledBytes = QByteArray(bytes, length);
  m_filledText = m_codec.ToEditableText(bytes, length);
  m_edit->setText(m_filledText);
}

QByteArray EncodedTextValidator::Bytes(int maxBytes) const {
  if (ShowsFilledText() && m_filledBytes.size() <= maxBytes) return m_filledBytes;
  return m_codec.FromEditableText(m_edit->text(), maxBytes).bytes;
}

bool EncodedTextValidator::ShowsFilledText() const {
  return !m_filledText.isNull() && m_edit->text() == m_filledText;
}

QValidator::State EncodedTextValidator::validate(QString& input, int& position) const {
  // The entry's own text stands, even where its bytes are not the encoding's.
  if (!m_filledText.isNull() && input == m_filledText) return Acceptable;
  // A stand-in means a byte of the entry the box was filled with: the box may lose it or
  // move it about, but typed or pasted text cannot make one.
  if (HasStandInsBeyondTheFilledText(input)) {
    QApplication::beep();
    return Invalid;
  }
  const TextCodec::Encoded whole = m_codec.FromEditableText(input, Unlimited(input));
  if (whole.unrepresentable) {
    TellRefusal(*whole.unrepresentable);
    return Invalid;
  }
  const qsizetype size = whole.bytes.size();
  // A text that does not grow is taken, so that an entry longer in this encoding than its
  // bytes were (bytes no encoding has, shown as U+FFFD) can still be shortened.
  if (size <= m_maxBytes || size <= BytesOf(m_previousText)) return Acceptable;
  // Too long: what stood before and after the insertion stays, and the insertion is cut
  // back to the whole characters that fit.
  qsizetype start = 0;
  while (start < position && start < m_previousText.size() &&
         input[start] == m_previousText[start]) {
    ++start;
  }
  const QString kept = input.left(start);
  const QString after = input.mid(position);
  const qsizetype room = m_maxBytes - BytesOf(kept) - BytesOf(after);
  QApplication::beep();
  if (room < 0) return Invalid;
  const TextCodec::Encoded inserted =
      m_codec.FromEditableText(input.mid(start, position - start), room);
  input = kept + input.mid(start, inserted.textTaken) + after;
  position = static_cast<int>(start + inserted.textTaken);
  return Acceptable;
}

qsizetype EncodedTextValidator::Unlimited(const QString& text) {
  // No encoding here takes more than four bytes for a UTF-16 unit.
  return text.size() * 4;
}

qsizetype EncodedTextValidator::BytesOf(const QString& text) const {
  return m_codec.FromEditableText(text, Unlimited(text)).bytes.size();
}

bool EncodedTextValidator::HasStandInsBeyondTheFilledText(const QString& text) const {
  std::array<int, 256> left{};
  const auto count = [&left](const QString& counted, int step) {
    for (const char32_t character : counted.toUcs4()) {
      if (TextCodec::IsStandIn(character)) left[character - TextCodec::StandInOf(0)] += step;
    }
  };
  count(m_filledText, 1);
  count(text, -1);
  return std::any_of(left.begin(), left.end(), [](int standIns) { return standIns < 0; });
}

void EncodedTextValidator::TellRefusal(char32_t character) const {
  const QByteArray shown = QString::fromUcs4(&character, 1).toUtf8();
  const QByteArray code = QStringLiteral("U+%1")
                              .arg(static_cast<uint>(character), 4, 16, QLatin1Char('0'))
                              .toUpper()
                              .toUtf8();
  const std::string encoding = m_codec.Name();
  const int messageId = m_refusalMessageId;
  // The box is in the middle of handling a key or a paste; the message waits until it is done.
  QTimer::singleShot(0, m_edit, [messageId, encoding, shown, code] {
    ShowMessageBox(messageId, MessageBoxStyle::kOk,
                   {encoding.c_str(), shown.constData(), code.constData()});
  });
}

}  // namespace platform
