/*
 * Runs addresses through platform::DesktopTarget, which answers with the string to hand to the
 * desktop or with nothing when the address is refused, and checks that platform::OpenUrl passes on
 * that same answer. The suite setup first creates two files in the temporary folder, because the
 * path cases depend on what exists on disk. The table of cases calls DesktopTarget alone; the last
 * test puts a recording function in place of the global opener, so that OpenUrl can run without
 * opening anything.
 */
#include "platform/desktop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "phrases/windows/wide_text.h"
#include "platform/win32/desktop_target.h"
#include "platform/win32/windows_api.h"
#include "tests/named_case.h"

namespace {

// A file that the desktop shows rather than runs, and one it would run, in the temporary
// folder; "%TEMP%" in a case stands for that folder.
class DesktopTargetTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    s_temp = Utf8FromWide(folder);
    // GetTempPathW ends the path with a backslash. Dropping it keeps one separator when a case
    // adds its own: "C:\Temp\" becomes "C:\Temp", and "%TEMP%\notes.txt" becomes
    // "C:\Temp\notes.txt".
    if (!s_temp.empty() && s_temp.back() == '\\') s_temp.pop_back();
    for (const char* name : {"\\notes.txt", "\\setup.exe"}) {
      // Empty files are enough, as the cases need them only to exist. Without a real setup.exe its
      // case would be refused as a missing file and would show nothing about programs.
      std::FILE* file = _wfopen(WideFromUtf8(s_temp + name).c_str(), L"w");
      ASSERT_NE(file, nullptr);
      std::fclose(file);
    }
  }

  // Replaces the first "%TEMP%", six characters long, and returns text without the mark unchanged,
  // so web addresses can go through it too. The test applies it to the address and to the expected
  // target alike.
  static std::string InTemp(std::string text) {
    const size_t mark = text.find("%TEMP%");
    if (mark != std::string::npos) text.replace(mark, 6, s_temp);
    return text;
  }

  static inline std::string s_temp;
};

struct TargetCase : NamedCase {
  const char* address;
  const char* target;  // null when the address is not to be opened
};

class DesktopTargets : public DesktopTargetTest, public testing::WithParamInterface<TargetCase> {};

// A refusal is an empty optional, never an empty string. When a case that should be refused gets
// through, the failure message prints the target it produced.
TEST_P(DesktopTargets, LetThroughOnlyWhatIsShownAndNothingThatRuns) {
  const TargetCase& c = GetParam();
  const std::optional<std::wstring> target = platform::DesktopTarget(InTemp(c.address));
  if (c.target == nullptr) {
    EXPECT_FALSE(target.has_value()) << Utf8FromWide(target.value_or(L""));
  } else {
    // Must stop the test here, since the next line dereferences the optional.
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(Utf8FromWide(*target), InTemp(c.target));
  }
}

// The escapes are the characters' ASCII codes in hexadecimal: a quote is 0x22 and a space 0x20, so
// the quote and space after the slash become "%22%20". The paths compare as text, so the case with
// a forward slash also shows that it comes back as a backslash.
INSTANTIATE_TEST_SUITE_P(
    Addresses, DesktopTargets,
    testing::Values(
        TargetCase{
            {"WebAddressAsGiven"}, "https://example.org/a?b=1#c", "https://example.org/a?b=1#c"},
        TargetCase{{"SchemeInCapitals"}, "HTTP://example.org/", "HTTP://example.org/"},
        TargetCase{{"MailAddress"}, "mailto:someone@example.org", "mailto:someone@example.org"},
        TargetCase{{"WwwAloneIsHttp"}, "www.example.org", "http://www.example.org"},
        TargetCase{{"QuoteAndSpaceCannotSplitTheArgument"},
                   "https://example.org/\" --disable-security x",
                   "https://example.org/%22%20--disable-security%20x"},
        TargetCase{{"CommandCharactersEscaped"},
                   "http://example.org/a|b^c<d>",
                   "http://example.org/a%7Cb%5Ec%3Cd%3E"},
        TargetCase{{"NonAsciiKept"},
                   "https://example.org/\xE4\xB8\xAD",
                   "https://example.org/\xE4\xB8\xAD"},
        TargetCase{{"ShownFile"}, "%TEMP%\\notes.txt", "%TEMP%\\notes.txt"},
        TargetCase{{"ShownFileWithSlashes"}, "%TEMP%/notes.txt", "%TEMP%\\notes.txt"},
        TargetCase{{"Folder"}, "%TEMP%", "%TEMP%"},
        TargetCase{{"ProgramFile"}, "%TEMP%\\setup.exe", nullptr},
        TargetCase{{"ProgramFileInCapitals"}, "%TEMP%\\SETUP.EXE", nullptr},
        TargetCase{{"MissingFile"}, "%TEMP%\\missing.txt", nullptr},
        TargetCase{{"BareProgramName"}, "notepad", nullptr},
        TargetCase{{"RelativePath"}, "notes.txt", nullptr},
        TargetCase{{"OtherScheme"}, "ms-settings:display", nullptr},
        TargetCase{{"FileScheme"}, "file:///C:/windows/notepad.exe", nullptr},
        TargetCase{{"ControlCharacter"}, "https://example.org/\r\nx", nullptr},
        TargetCase{{"Empty"}, "", nullptr}),
    CaseName());

TEST_F(DesktopTargetTest, OpenUrlHandsTheTargetToTheDesktopAndTellsWhetherItTookIt) {
  // Static, so that the lambda below can use both variables without capturing them.
  static std::vector<std::wstring> opened;
  static bool answer = true;
  const platform::DesktopOpener real = platform::g_desktopOpener;
  platform::g_desktopOpener = [](const std::wstring& target) {
    opened.push_back(target);
    return answer;
  };
  EXPECT_TRUE(platform::OpenUrl("www.example.org"));
  answer = false;
  EXPECT_FALSE(platform::OpenUrl("https://example.org/"));
  // What is refused never reaches the desktop.
  EXPECT_FALSE(platform::OpenUrl("calc"));
  // The opener is global to the process, so it has to be put back for later tests. The checks
  // above are EXPECTs, which go on after a failure, so this line is still reached.
  platform::g_desktopOpener = real;
  // The second address is listed although the opener answered false: it was offered and declined,
  // while "calc" was never offered. The first shows that the completed target is passed on, not
  // the text given to OpenUrl.
  EXPECT_EQ(opened,
            (std::vector<std::wstring>{L"http://www.example.org", L"https://example.org/"}));
}

}  // namespace
