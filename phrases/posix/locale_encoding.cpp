#include <langinfo.h>
#include <locale.h>

#include <cstdlib>

#include "phrases/text_encoding.h"

namespace {

// The locale name that sets LC_CTYPE, as the C library chooses it from the environment.
const char* CharacterLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return "";
}

}  // namespace

std::optional<TextEncoding> LocaleEncoding() {
  const char* name = CharacterLocaleName();
  // A locale object of its own leaves the program's global locale as it is.
  locale_t locale = newlocale(LC_CTYPE_MASK, "", nullptr);
  if (locale == nullptr) return PreferredEncodingOfLocale(name);
  const std::optional<TextEncoding> encoding =
      PreferredEncodingOfLocale(name, nl_langinfo_l(CODESET, locale));
  freelocale(locale);
  return encoding;
}
