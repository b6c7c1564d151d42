#include "platform/text_conversion.h"

#include <QByteArray>
#include <cstring>

namespace platform {

namespace {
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

}  // namespace platform
