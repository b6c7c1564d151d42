#include "phrases/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

// Character by character, as the definition reads.
bool IsValidByCharacters(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const size_t length = Utf8CharacterLength(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

// The bytes where the rules change: ASCII, the ends of the continuation range, each kind of
// lead and the leads whose second byte has a narrower range (E0, ED, F0, F4), and bytes that
// begin nothing.
constexpr unsigned char kTellingBytes[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0,
                                           0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xE4,
                                           0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};

// Every text of one to three telling bytes, and each of them inside runs of CJK characters and
// of ASCII at every offset, so that the word-at-a-time passes meet every sequence at every
// place, cut short by the end of the text too.
TEST(IsValidUtf8, AgreesWithTheCharacterByCharacterReading) {
  const std::string cjk = "\xE4\xBD\xA0\xE5\xA5\xBD\xE8\xB0\xA2";
  std::vector<std::string> middles;
  for (const unsigned char a : kTellingBytes) {
    middles.push_back(std::string(1, static_cast<char>(a)));
    for (const unsigned char b : kTellingBytes) {
      middles.push_back(std::string{static_cast<char>(a), static_cast<char>(b)});
      for (const unsigned char c : kTellingBytes) {
        middles.push_back(
            std::string{static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)});
      }
    }
  }
  for (const std::string& middle : middles) {
    for (const std::string& before : {std::string(), std::string("abc"), cjk, cjk + "a"}) {
      for (const std::string& after : {std::string(), std::string("\x80"), cjk, cjk + cjk}) {
        const std::string text = before + middle + after;
        ASSERT_EQ(IsValidUtf8(text), IsValidByCharacters(text)) << testing::PrintToString(text);
      }
    }
  }
}

TEST(IsValidUtf8, AgreesOnRandomTextsOfCharactersAndStrayBytes) {
  const std::string pieces[] = {"a",
                                "abcdefgh",
                                "\xC3\xA9",
                                "\xE4\xBD\xA0",
                                "\xE0\xA0\x80",
                                "\xED\x9F\xBF",
                                "\xF0\x90\x80\x80",
                                "\xF4\x8F\xBF\xBF",
                                "\xE0\x9F\xBF",
                                "\xED\xA0\x80",
                                "\xF4\x90\x80\x80",
                                "\xE4\xBD",
                                "\x80",
                                "\xFF"};
  std::mt19937 random(24);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int count = static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) {
      // Mostly characters, now and then a broken one.
      const size_t piece = random() % 4 == 0 ? random() % std::size(pieces) : random() % 4;
      text += pieces[piece];
    }
    ASSERT_EQ(IsValidUtf8(text), IsValidByCharacters(text)) << testing::PrintToString(text);
  }
}

// Texts of characters, broken ones now and then, cut into pieces at random places (inside
// characters too, into pieces of a byte or two as well): the check of the pieces agrees with the
// check of the whole text, for any checker it is given.
TEST(CUtf8StreamCheck, AgreesWithTheCheckOfTheWholeTextWhereverItIsCut) {
  const std::string pieces[] = {
      "a",        "\xC3\xA9", "\xE4\xBD\xA0", "\xF0\x90\x80\x80", "\xE0\x9F\xBF", "\xE4\xBD",
      "\xF0\x90", "\x80",     "\xFF"};
  std::mt19937 random(5);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int count = static_cast<int>(random() % 10);
    for (int i = 0; i < count; ++i) {
      text += pieces[random() % 5 == 0 ? random() % std::size(pieces) : random() % 4];
    }
    for (bool (*isValid)(std::string_view) : {&IsValidUtf8, &IsValidByCharacters}) {
      CUtf8StreamCheck check(isValid);
      for (size_t at = 0; at < text.size();) {
        const size_t size = std::min<size_t>(text.size() - at, random() % 5);
        check.Add(std::string_view(text).substr(at, size));
        at += size;
      }
      ASSERT_EQ(check.IsValidToTheEnd(), IsValidUtf8(text)) << testing::PrintToString(text);
    }
  }
}

}  // namespace
