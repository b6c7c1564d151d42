#pragma once

#include <string_view>

namespace cli {

// IsValidUtf8, faster on a long text (of kilobytes) where the system has a library for it.
bool IsValidLongUtf8(std::string_view text);

}  // namespace cli
