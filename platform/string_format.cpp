/*
 * Fills numbered placeholders in a text, either given directly or fetched from the application's
 * string table.
 */
#include "platform/string_format.h"

#include "platform/application.h"
#include "platform/resources.h"

namespace platform {

std::string FormatText(const char* text, std::span<const char* const> arguments) {
  std::string result;
  for (const char* p = text; *p != '\0'; ++p) {
    // Reading p[1] stays in bounds because *p is not the NUL. For "%2", '2' - '1' gives index 1,
    // which needs at least two arguments.
    const size_t index = p[1] >= '1' && p[1] <= '9' ? static_cast<size_t>(p[1] - '1') : 9;
    if (p[0] == '%' && index < arguments.size()) {
      result += arguments[index];
      ++p;
    } else {
      result += *p;
    }
  }
  return result;
}

std::string FormatString(int stringId, std::initializer_list<const char*> arguments) {
  const char* text = FindString(Application::Current().Resources(), stringId);
  return FormatText(text != nullptr ? text : "", {arguments.begin(), arguments.size()});
}

}  // namespace platform
