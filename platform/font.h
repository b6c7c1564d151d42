#pragma once

#include <memory>

class QFont;

namespace platform {

// A font as a window hands it out, to be selected into a paint context. Copies share it.
class Font {
 public:
  explicit Font(const QFont& font);

  // The font itself, for the platform layer.
  const QFont& QtFont() const { return *m_font; }

 private:
  std::shared_ptr<const QFont> m_font;
};

}  // namespace platform
