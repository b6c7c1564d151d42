#pragma once

#include <fstream>
#include <sstream>
#include <string>

// The bytes of a file of tests/fixtures/encodings: the same phrases in each encoding.
inline std::string ReadFixture(const std::string& name) {
  std::ifstream file(std::string(TARNEL_ENCODING_FIXTURES) + "/" + name, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}
