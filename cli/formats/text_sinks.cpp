// The sinks' buffers: where writers put their lines straight, rather than through a copy of
// their own and a call of the sink for each piece.
#include <algorithm>
#include <cstring>

#include "cli/formats/phrase_formats.h"

namespace cli {

char* TextSink::Room(size_t size) {
  m_room.resize(size);
  return m_room.data();
}

void TextSink::Added(const char* end) {
  Put({m_room.data(), static_cast<size_t>(end - m_room.data())});
}

void StreamSink::Put(std::string_view text) {
  if (text.empty()) return;
  // A large piece goes on as it is, rather than through another copy.
  if (m_size == 0 && text.size() >= kPieceSize) {
    std::fwrite(text.data(), 1, text.size(), m_stream);
    return;
  }
  char* room = Room(text.size());
  std::memcpy(room, text.data(), text.size());
  Added(room + text.size());
}

char* StreamSink::Room(size_t size) {
  if (m_capacity - m_size < size) {
    Flush();
    // A piece is written once it holds kPieceSize bytes, so twice that leaves room for any
    // line but a very long one, which gets a piece as large as itself.
    const size_t capacity = std::max(2 * kPieceSize, size);
    if (m_capacity < capacity) {
      m_piece = std::make_unique_for_overwrite<char[]>(capacity);
      m_capacity = capacity;
    }
  }
  return m_piece.get() + m_size;
}

void StreamSink::Added(const char* end) {
  m_size = static_cast<size_t>(end - m_piece.get());
  if (m_size >= kPieceSize) Flush();
}

void StreamSink::Flush() {
  if (m_size > 0) std::fwrite(m_piece.get(), 1, m_size, m_stream);
  m_size = 0;
}

}  // namespace cli
