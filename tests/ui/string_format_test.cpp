/*
 * Checks that platform::FormatText puts arguments in the place of numbered placeholders, running
 * one parameterized test over a table of texts, arguments and expected results.
 */
#include "platform/string_format.h"
#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct FormatCase : NamedCase {
  const char* text;
  std::vector<const char*> arguments;
  const char* formatted;
};

void PrintTo(const FormatCase& format, std::ostream* out) {
  *out << format.name;
}

class FormatText : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatText, ReplacesEachPlaceholderByItsArgumentOnce) {
  EXPECT_EQ(platform::FormatText(GetParam().text, GetParam().arguments), GetParam().formatted);
}

// Placeholders count from 1 and take a single digit, so "%10" with "a" gives "a0", while "%0", and
// "%3" with two arguments, stay as written. Replacing in repeated passes would turn "file %1: %2"
// into "file /tmp/x: x", which the second case rules out.
INSTANTIATE_TEST_SUITE_P(
    Texts, FormatText,
    testing::Values(
        FormatCase{
            "InAnyOrder", "%2 before %1, %2 again", {"one", "two"}, "two before one, two again"},
        // A path may hold "%1" itself; it must not be taken for a placeholder.
        FormatCase{
            "AnArgumentIsNotFormattedAgain", "file %1: %2", {"/tmp/%2", "x"}, "file /tmp/%2: x"},
        FormatCase{"APlaceholderWithoutItsArgumentStays", "%1 and %3", {"a", "b"}, "a and %3"},
        FormatCase{"OtherPercentSignsStay", "100% %0 %a %", {"a"}, "100% %0 %a %"},
        FormatCase{"OnlyOneDigitCounts", "%10", {"a"}, "a0"},
        FormatCase{"UnicodeArgumentsAsWritten",
                   "\xE2\x80\x9C%1\xE2\x80\x9D",
                   {"\xE4\xB8\xAD"},
                   "\xE2\x80\x9C\xE4\xB8\xAD\xE2\x80\x9D"}),
    CaseName());

}  // namespace
