#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

// Sets LC_ALL for as long as it lives. A locale need not be installed for the phrase file's
// encoding to follow it: its name tells the territory and the charset.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* name) {
    if (const char* old = getenv("LC_ALL")) m_old = old;
    setenv("LC_ALL", name, 1);
  }
  ~ScopedLocale() {
    if (m_old) {
      setenv("LC_ALL", m_old->c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
  }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

 private:
  std::optional<std::string> m_old;
};
