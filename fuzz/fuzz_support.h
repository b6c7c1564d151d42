#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Helpers shared by the fuzz targets: reading the input as a stream of choices, files to hand
// the code under test, and the check that turns a broken property into a crash.

// Reports `what` on standard error and aborts, which the fuzzer records as a crash together
// with the input that caused it.
[[noreturn]] void PropertyBroken(const std::string& what);

inline void Require(bool holds, const char* what) {
  if (!holds) PropertyBroken(what);
}

// The fuzz input read front to back; past its end every byte reads as 0.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  bool Empty() const { return m_position == m_size; }
  uint8_t Byte() { return m_position < m_size ? m_data[m_position++] : 0; }
  // Up to `length` bytes, fewer when the input runs out.
  std::string_view Bytes(size_t length);
  std::string_view Rest() { return Bytes(m_size - m_position); }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_position = 0;
};

// A directory of this process's own under $TMPDIR, or else on a memory file system where there
// is one, removed with everything in it when the process ends normally.
const std::string& ScratchDirectory();
// Creates or replaces the file `name` in the scratch directory with exactly `bytes`; returns
// its path.
std::string WriteScratchFile(const std::string& name, std::string_view bytes);
// The whole contents of a file.
std::string ReadWholeFile(const std::string& path);
