/*
 * Turns a table into plain pairs that tests can compare, and fills tables with numbered entries
 * whose comps sort as their numbers do.
 */
#include "table_contents.h"

#include <gtest/gtest.h>

#include <cstring>

Contents ContentsOf(CPhraseTable& table) {
  Contents contents;
  for (int32_t index = 0; index < table.m_count; ++index) {
    const PhraseEntry* entry = table.GetAt(index);
    EXPECT_EQ(std::strlen(entry->comp), static_cast<size_t>(entry->compLen));
    EXPECT_EQ(entry->phrase[entry->phraseLen], '\0');
    contents.emplace_back(std::string(entry->comp, static_cast<size_t>(entry->compLen)),
                          std::string(entry->phrase, static_cast<size_t>(entry->phraseLen)));
  }
  return contents;
}

std::string GeneratedComp(int number) {
  std::string comp(4, 'a');
  // Digits are filled from the right: 28 gives 'c' (28 % 26 = 2), then 'b', hence "aabc". From
  // 26^4 = 456,976 on, comps repeat.
  for (int position = 3; position >= 0; --position, number /= 26) {
    comp[static_cast<size_t>(position)] = static_cast<char>('a' + number % 26);
  }
  return comp;
}

std::string GeneratedPhrase(int number) {
  return "phrase " + std::to_string(number);
}

void AddGenerated(CPhraseTable& table, int count) {
  for (int number = 0; number < count; ++number) {
    // Index equals number only if the table was empty at the start.
    ASSERT_EQ(table.Add(GeneratedComp(number).c_str(), GeneratedPhrase(number).c_str()), number);
  }
}
