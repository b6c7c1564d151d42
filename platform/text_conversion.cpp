#include "platform/text_conversion.h"

#include <iconv.h>

#include <QList>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

constexpr char kUtf8[] = "UTF-8";
const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

bool IsContinuationByte(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

QString TextFromBytes(const char* bytes, qsizetype length) {
  return QString::fromUtf8(bytes, length);
}

int CopyTextToBytes(const QString& text, char* buffer, int size) {
  if (size <= 0) return 0;
  const QByteArray bytes = text.toUtf8();
  qsizetype count = std::min<qsizetype>(bytes.size(), size - 1);
  // A continuation byte just past the cut means the character before it would be split.
  while (count > 0 && count < bytes.size() && IsContinuationByte(bytes[count])) --count;
  std::memcpy(buffer, bytes.constData(), static_cast<size_t>(count));
  buffer[count] = '\0';
  return static_cast<int>(count);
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

}  // namespace platform
