/*
 * Puts a copy of a QFont behind a shared, read-only pointer.
 */
#include "platform/font.h"

#include <QFont>

namespace platform {

Font::Font(const QFont& font) : m_font(std::make_shared<const QFont>(font)) {}

}  // namespace platform
