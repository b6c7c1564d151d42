#include <windows.h>

#include "phrases/text_encoding.h"

// The ANSI code page is what Chinese Windows wrote its text files in. UTF-8 (65001) tells
// nothing of which Chinese text a user writes, and a UTF-8 file is known by its bytes.
std::optional<TextEncoding> LocaleEncoding() {
  switch (GetACP()) {
    case 936:
    case 54936:
      return TextEncoding::kGb18030;
    case 950:
      return TextEncoding::kBig5;
  }
  return std::nullopt;
}
