// tarnel-phrases.exe as a program of its own, started as cmd.exe starts it: its arguments
// arrive in UTF-16, a console shows every character whatever its code page, and a pipe or a
// file gets the same UTF-8 bytes as on Linux.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phrases/windows/wide_text.h"
#include "test_files.h"
#include "tests/cli/windows/started_tool.h"
#include "tests/named_case.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// "詞" and "庫", and a file of two entries with them.
const std::string kCi = "\xE8\xA9\x9E";
const std::string kKu = "\xE5\xBA\xAB";
const std::string kEntries = "ci = " + kCi + "\r\nku = " + kKu + "\r\n";
const std::string kPhraseFile = kCi + kKu + ".txt";

SECURITY_ATTRIBUTES Inheritable() {
  return {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
}

// Runs the program in `directory` with `arguments` (UTF-8) and the given standard handles,
// which must be inheritable; its exit status, or -1 when it did not start or end.
int Run(const std::string& directory, const std::vector<std::string>& arguments, HANDLE out,
        HANDLE err) {
  return ExitStatusOf(StartToolWithHandles(directory, arguments, out, err));
}

// The bytes of an open file or of a pipe's read end, up to its end.
std::string ReadAll(HANDLE from) {
  std::string bytes;
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(from, chunk, sizeof(chunk), &got, nullptr) && got > 0) bytes.append(chunk, got);
  return bytes;
}

// What the program writes to standard output (or with `toError` its error output) when that
// is a pipe, and its status.
std::pair<int, std::string> RunIntoAPipe(const std::string& directory,
                                         const std::vector<std::string>& arguments,
                                         bool toError = false) {
  SECURITY_ATTRIBUTES inheritable = Inheritable();
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return {-1, ""};
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  const HANDLE other =
      CreateFileW(L"NUL", GENERIC_WRITE, kShareAll, &inheritable, OPEN_EXISTING, 0, nullptr);
  const int status =
      Run(directory, arguments, toError ? other : writeEnd, toError ? writeEnd : other);
  CloseHandle(writeEnd);
  CloseHandle(other);
  std::string bytes = ReadAll(readEnd);
  CloseHandle(readEnd);
  return {status, bytes};
}

// Each test runs the program in a directory of its own, which holds the phrase file "詞庫.txt".
class ProgramTest : public testing::Test {
 protected:
  void SetUp() override { WriteFileBytes(m_directory.File(kPhraseFile), kEntries); }

  int Run(const std::vector<std::string>& arguments, HANDLE out, HANDLE err) const {
    return ::Run(m_directory.path(), arguments, out, err);
  }
  std::pair<int, std::string> RunIntoAPipe(const std::vector<std::string>& arguments,
                                           bool toError = false) const {
    return ::RunIntoAPipe(m_directory.path(), arguments, toError);
  }

  TemporaryDirectory m_directory;
};

// The UTF-16 arguments reach the program as the UTF-8 it works in: a file of a Chinese name,
// and a Chinese phrase that goes into it as its UTF-8 bytes.
TEST_F(ProgramTest, ArgumentsArriveWhateverTheirCharacters) {
  const auto [status, out] =
      RunIntoAPipe({"--file", kPhraseFile, "add", "xin", "\xE6\x96\xB0" + kCi});
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(ReadFileBytes(m_directory.File(kPhraseFile)),
            kEntries + "xin = \xE6\x96\xB0" + kCi + "\r\n");
}

// Bytes as they are, with LF line ends as on Linux: no code page and no CR LF of the C
// library's text mode between the program and what reads it.
TEST_F(ProgramTest, APipeAndAFileGetUtf8Bytes) {
  const std::string listed = "ci  " + kCi + "\nku  " + kKu + "\n";
  EXPECT_EQ(RunIntoAPipe({"--file", kPhraseFile, "list"}), std::make_pair(0, listed));

  SECURITY_ATTRIBUTES inheritable = Inheritable();
  const std::wstring outputPath = WidePath(m_directory.File("out.txt").c_str());
  const HANDLE file = CreateFileW(outputPath.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                                  &inheritable, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Run({"--file", kPhraseFile, "list"}, file, file), 0);
  CloseHandle(file);
  EXPECT_EQ(ReadFileBytes(m_directory.File("out.txt")), listed);

  const auto [status, err] = RunIntoAPipe({"--file", kKu + ".txt", "list"}, true);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(err, "tarnel-phrases: " + kKu + ".txt: cannot open: No such file or directory\n");
}

// A console of this test's own, which the program writes to as it writes to cmd.exe's: its
// screen buffer is read back character by character.
class ConsoleTest : public ProgramTest {
 protected:
  static void SetUpTestSuite() {
    FreeConsole();
    if (!AllocConsole()) return;
    SECURITY_ATTRIBUTES inheritable = Inheritable();
    s_console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inheritable, OPEN_EXISTING, 0, nullptr);
  }
  static void TearDownTestSuite() {
    if (s_console != INVALID_HANDLE_VALUE) CloseHandle(s_console);
    s_console = INVALID_HANDLE_VALUE;
    FreeConsole();
  }

  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_NE(s_console, INVALID_HANDLE_VALUE)
        << "no console (error " << GetLastError() << "); under Wine it needs a display";
    CONSOLE_SCREEN_BUFFER_INFO screen;
    ASSERT_TRUE(GetConsoleScreenBufferInfo(s_console, &screen));
    m_width = screen.dwSize.X;
    const DWORD cells = static_cast<DWORD>(screen.dwSize.X) * static_cast<DWORD>(screen.dwSize.Y);
    DWORD filled = 0;
    FillConsoleOutputCharacterW(s_console, L' ', cells, {0, 0}, &filled);
    SetConsoleCursorPosition(s_console, {0, 0});
  }

  // The console's first `lines` rows, in UTF-8, each without the blanks at its end.
  std::string Screen(int lines) const {
    std::string text;
    std::wstring row(static_cast<size_t>(m_width), L' ');
    for (SHORT line = 0; line < lines; ++line) {
      DWORD got = 0;
      ReadConsoleOutputCharacterW(s_console, row.data(), static_cast<DWORD>(row.size()), {0, line},
                                  &got);
      std::wstring_view shown(row.data(), got);
      shown = shown.substr(0, shown.find_last_not_of(L' ') + 1);
      text += Utf8FromWide(shown) + "\n";
    }
    return text;
  }

  static HANDLE s_console;
  SHORT m_width = 0;
};

HANDLE ConsoleTest::s_console = INVALID_HANDLE_VALUE;

struct CodePageCase : NamedCase {
  UINT codePage;
};

class ConsoleInCodePage : public ConsoleTest, public testing::WithParamInterface<CodePageCase> {};

// Bytes written to a console are shown in its code page; WriteConsoleW's text is shown as it
// is, in any.
TEST_P(ConsoleInCodePage, ShowsTheCharacters) {
  ASSERT_TRUE(SetConsoleOutputCP(GetParam().codePage));
  EXPECT_EQ(Run({"--file", kPhraseFile, "list"}, s_console, s_console), 0);
  EXPECT_EQ(Run({"--file", kKu + ".txt", "list"}, s_console, s_console), 2);
  EXPECT_EQ(Screen(3), "ci  " + kCi + "\nku  " + kKu + "\ntarnel-phrases: " + kKu +
                           ".txt: cannot open: No such file or directory\n");
}

INSTANTIATE_TEST_SUITE_P(CodePages, ConsoleInCodePage,
                         testing::Values(CodePageCase{"Gbk", 936}, CodePageCase{"Big5", 950},
                                         CodePageCase{"UnitedStates", 437},
                                         CodePageCase{"Utf8", CP_UTF8}),
                         CaseName());

// export to CON writes to the console wherever the standard output goes, through WriteConsoleW
// too.
TEST_F(ConsoleTest, ExportToConShowsTheCharacters) {
  ASSERT_TRUE(SetConsoleOutputCP(437));
  SECURITY_ATTRIBUTES inheritable = Inheritable();
  const HANDLE discarded =
      CreateFileW(L"NUL", GENERIC_WRITE, kShareAll, &inheritable, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(Run({"--file", kPhraseFile, "export", "--to", "csv", "CON"}, discarded, s_console), 0);
  CloseHandle(discarded);
  EXPECT_EQ(Screen(3), "comp,phrase\nci," + kCi + "\nku," + kKu + "\n");
}

}  // namespace
