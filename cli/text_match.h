#pragma once

#include <string>
#include <string_view>

namespace cli {

// Whether a text holds `needle`: ASCII letters without regard to case, other bytes exactly. An
// empty needle is in every text.
class TextMatch {
 public:
  explicit TextMatch(std::string_view needle);
  bool Matches(std::string_view text) const;

 private:
  std::string m_needle;  // with its ASCII capitals made small
};

}  // namespace cli
