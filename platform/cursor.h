#pragma once

#include <optional>

#include "platform/paint_context.h"

namespace platform {

enum class SystemCursor {
  kHand,  // a pointing hand, as over a link
};

// A pointer shape. A default-constructed cursor is empty: it names no shape yet.
class Cursor {
 public:
  Cursor() = default;
  // The system's shared cursor of this shape; it is never destroyed.
  static Cursor Load(SystemCursor shape) { return Cursor(shape); }

  bool IsEmpty() const { return !m_shape.has_value(); }
  SystemCursor Shape() const { return *m_shape; }

 private:
  explicit Cursor(SystemCursor shape) : m_shape(shape) {}

  std::optional<SystemCursor> m_shape;
};

// Where the pointer is, in screen pixels.
Point CursorPosition();

}  // namespace platform
