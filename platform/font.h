#pragma once

#include <memory>
#include <utility>

namespace platform {

// The backend's own description of a font; only the backend knows what it holds.
struct FontData;

// A font as a window hands it out, to be selected into a paint context. Copies share it.
class Font {
 public:
  explicit Font(std::shared_ptr<const FontData> data) : m_data(std::move(data)) {}

  // The font itself, for the backend.
  const FontData& Data() const { return *m_data; }

 private:
  std::shared_ptr<const FontData> m_data;
};

}  // namespace platform
