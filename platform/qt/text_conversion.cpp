#include "platform/qt/text_conversion.h"

#include <iconv.h>

#include <QList>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/utf8_copy.h"

namespace platform {

namespace {

constexpr char kUtf8[] = "UTF-8";
const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

// The code of the character that begins at UTF-16 unit `index` of `text`.
char32_t CodeAt(const QString& text, qsizetype index) {
  const QChar unit = text[index];
  if (unit.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
    return QChar::surrogateToUcs4(unit, text[index + 1]);
  }
  return unit.unicode();
}

}  // namespace

QString TextFromBytes(const char* bytes, qsizetype length) {
  return QString::fromUtf8(bytes, length);
}

int CopyTextToBytes(const QString& text, char* buffer, int size) {
  const QByteArray bytes = text.toUtf8();
  return CopyWholeCharacters(std::string_view(bytes.constData(), bytes.size()), buffer, size);
}

// Qt's side of both conversions is UTF-8.
struct TextCodec::Descriptors {
  iconv_t toUtf8 = kNoDescriptor;
  iconv_t fromUtf8 = kNoDescriptor;
  ~Descriptors() {
    if (toUtf8 != kNoDescriptor) iconv_close(toUtf8);
    if (fromUtf8 != kNoDescriptor) iconv_close(fromUtf8);
  }
};

TextCodec::TextCodec(const char* encodingName)
    : m_name(encodingName), m_descriptors(std::make_shared<Descriptors>()) {
  m_descriptors->toUtf8 = iconv_open(kUtf8, encodingName);
  m_descriptors->fromUtf8 = iconv_open(encodingName, kUtf8);
  if (m_descriptors->toUtf8 == kNoDescriptor || m_descriptors->fromUtf8 == kNoDescriptor) {
    m_name = kUtf8;
    m_descriptors = std::make_shared<Descriptors>();
    m_descriptors->toUtf8 = iconv_open(kUtf8, kUtf8);
    m_descriptors->fromUtf8 = iconv_open(kUtf8, kUtf8);
  }
}

QString TextCodec::ToText(const char* bytes, qsizetype length) const {
  const iconv_t descriptor = m_descriptors->toUtf8;
  iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
  // No character of these encodings grows past four bytes of UTF-8 for each byte it has.
  QByteArray utf8(length * 4 + 4, Qt::Uninitialized);
  char* in = const_cast<char*>(bytes);
  size_t inLeft = static_cast<size_t>(length);
  char* out = utf8.data();
  size_t outLeft = static_cast<size_t>(utf8.size());
  while (iconv(descriptor, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
    // A byte that begins no character, or a character cut off at the end.
    constexpr char kReplacement[] = "\xEF\xBF\xBD";
    std::memcpy(out, kReplacement, 3);
    out += 3;
    outLeft -= 3;
    ++in;
    --inLeft;
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
  }
  return QString::fromUtf8(utf8.constData(), out - utf8.constData());
}

TextCodec::Encoded TextCodec::FromText(const QString& text, qsizetype maxBytes) const {
  const iconv_t descriptor = m_descriptors->fromUtf8;
  iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
  const QByteArray utf8 = text.toUtf8();
  Encoded encoded;
  encoded.bytes.resize(std::max<qsizetype>(maxBytes, 0));
  char* in = const_cast<char*>(utf8.constData());
  size_t inLeft = static_cast<size_t>(utf8.size());
  char* out = encoded.bytes.data();
  size_t outLeft = static_cast<size_t>(encoded.bytes.size());
  // iconv converts whole characters only: it stops before one that does not fit (E2BIG) or
  // that the encoding lacks (EILSEQ), and leaves `in` at its first byte.
  if (iconv(descriptor, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) &&
      errno == EILSEQ) {
    const QString rest = QString::fromUtf8(in, static_cast<qsizetype>(inLeft));
    if (!rest.isEmpty()) encoded.unrepresentable = rest.toUcs4().value(0);
  }
  encoded.bytes.truncate(out - encoded.bytes.constData());
  const qsizetype utf8Taken = in - utf8.constData();
  encoded.textTaken = QString::fromUtf8(utf8.constData(), utf8Taken).size();
  return encoded;
}

QString TextCodec::ToEditableText(const char* bytes, qsizetype length) const {
  // A character at a time, so that each is known with its bytes.
  const iconv_t descriptor = m_descriptors->toUtf8;
  QString text;
  qsizetype start = 0;
  while (start < length) {
    char utf8[16];
    qsizetype size = 0;
    size_t written = 0;
    // A character of these encodings has at most four bytes.
    for (size = 1; size <= 4 && start + size <= length; ++size) {
      iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
      char* in = const_cast<char*>(bytes + start);
      size_t inLeft = static_cast<size_t>(size);
      char* out = utf8;
      size_t outLeft = sizeof utf8;
      const bool converted =
          iconv(descriptor, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1);
      written = sizeof utf8 - outLeft;
      if (converted && written > 0) break;
      // Only a character cut short (EINVAL) may still complete with the next byte.
      if (!converted && errno != EINVAL) {
        size = 5;
        break;
      }
    }
    const QString character =
        size <= 4 ? QString::fromUtf8(utf8, static_cast<qsizetype>(written)) : QString();
    if (character.isEmpty() || IsStandIn(character.toUcs4().value(0))) {
      // No character, or one that would read as stand-ins: each of its bytes stands alone.
      const qsizetype standing = character.isEmpty() ? 1 : size;
      for (qsizetype index = 0; index < standing; ++index) {
        const char32_t standIn = StandInOf(static_cast<unsigned char>(bytes[start + index]));
        text += QString::fromUcs4(&standIn, 1);
      }
      start += standing;
    } else {
      text += character;
      start += size;
    }
  }
  return text;
}

TextCodec::Encoded TextCodec::FromEditableText(const QString& text, qsizetype maxBytes) const {
  Encoded encoded;
  qsizetype runStart = 0;
  // Runs of text between stand-ins go through the encoding; each stand-in is its byte.
  for (qsizetype index = 0; index <= text.size();) {
    const bool atEnd = index == text.size();
    const char32_t character = atEnd ? 0 : CodeAt(text, index);
    if (!atEnd && !IsStandIn(character)) {
      index += QChar::requiresSurrogates(character) ? 2 : 1;
      continue;
    }
    const Encoded run =
        FromText(text.mid(runStart, index - runStart), maxBytes - encoded.bytes.size());
    encoded.bytes += run.bytes;
    encoded.textTaken += run.textTaken;
    encoded.unrepresentable = run.unrepresentable;
    if (run.textTaken < index - runStart || atEnd || encoded.bytes.size() >= maxBytes) break;
    encoded.bytes += static_cast<char>(character - kFirstStandIn);
    encoded.textTaken += 2;
    index += 2;
    runStart = index;
  }
  return encoded;
}

}  // namespace platform
