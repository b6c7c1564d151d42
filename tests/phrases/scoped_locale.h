#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "test_files.h"

// Sets LC_ALL for as long as it lives. A locale need not be installed for the phrase file's
// encoding to follow it: its name tells the territory and the charset.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* name) {
    if (const char* old = getenv("LC_ALL")) m_old = old;
    SetTestEnvironment("LC_ALL", name);
  }
  ~ScopedLocale() {
    if (m_old) {
      SetTestEnvironment("LC_ALL", m_old->c_str());
    } else {
      SetTestEnvironment("LC_ALL", nullptr);
    }
  }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

 private:
  std::optional<std::string> m_old;
};
