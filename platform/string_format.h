#pragma once

#include <initializer_list>
#include <span>
#include <string>

namespace platform {

// `text` with each %1 to %9 replaced by the argument of that number (UTF-8), in one pass, so
// that an argument holding "%2" stays as written. A placeholder without its argument, and any
// other "%", stays as it is.
std::string FormatText(const char* text, std::span<const char* const> arguments);

// The application's string-table text `stringId` formatted as by FormatText: the one way to
// a user-visible text, for a message box, a window's title or a control. Empty when the table
// has no such text.
std::string FormatString(int stringId, std::initializer_list<const char*> arguments = {});

}  // namespace platform
