#include "phrases/encoding_detector.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "phrases/phrase_table.h"
#include "test_files.h"

namespace {

constexpr auto kUtf8 = TextEncoding::kUtf8;
constexpr auto kGb = TextEncoding::kGb18030;
constexpr auto kBig5 = TextEncoding::kBig5;
constexpr std::optional<TextEncoding> kNoPreference;

std::string FixturePath(const std::string& name) {
  return std::string(TARNEL_ENCODING_FIXTURES) + "/" + name;
}

struct FileCase {
  const char* name;
  const char* file;
  std::optional<TextEncoding> preferred;
  TextEncoding expected;
};

class FixtureFiles : public testing::TestWithParam<FileCase> {};

// Real phrases read in their own encoding, whatever the locale prefers, file or table alike.
TEST_P(FixtureFiles, AreReadInTheirEncoding) {
  const FileCase& c = GetParam();
  EXPECT_EQ(DetectFileEncoding(FixturePath(c.file).c_str(), c.preferred), c.expected);
  CPhraseTable table;
  ASSERT_GT(table.Load(FixturePath(c.file).c_str()), 0);
  EXPECT_EQ(DetectTableEncoding(table, c.preferred), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Encodings, FixtureFiles,
                         testing::Values(FileCase{"Gbk", "gbk.txt", kNoPreference, kGb},
                                         FileCase{"GbkInABig5Locale", "gbk.txt", kBig5, kGb},
                                         FileCase{"Gb18030FourByteCharacters", "gb18030.txt", kBig5,
                                                  kGb},
                                         FileCase{"Big5", "big5.txt", kNoPreference, kBig5},
                                         FileCase{"Big5InAGbLocale", "big5.txt", kGb, kBig5},
                                         FileCase{"Utf8InAGbLocale", "utf8.txt", kGb, kUtf8}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BytesCase {
  const char* name;
  std::string bytes;
  std::optional<TextEncoding> preferred;
  TextEncoding expected;
};

class Bytes : public testing::TestWithParam<BytesCase> {};

TEST_P(Bytes, DecideTheEncoding) {
  EXPECT_EQ(DetectEncoding(GetParam().bytes, GetParam().preferred), GetParam().expected);
}

// "\xC4\xE3\xBA\xC3" is a greeting in GBK, "\xA7\x41\xA6\x6E" the same in Big5. "\xB0\xB2"
// is a common character in both, "\xE0\xC0" a rare one in both: nothing but the locale tells.
INSTANTIATE_TEST_SUITE_P(
    Rules, Bytes,
    testing::Values(
        BytesCase{"EmptyIsUtf8", "", kGb, kUtf8},
        BytesCase{"AsciiIsUtf8", "a = b\r\nc = d\r\n", kBig5, kUtf8},
        BytesCase{"Utf8AfterAByteOrderMark", "\xEF\xBB\xBFnh = \xE4\xBD\xA0\r\n", kGb, kUtf8},
        BytesCase{"GbkAfterAByteOrderMark", "\xEF\xBB\xBFnh = \xC4\xE3\xBA\xC3\r\n", kBig5, kGb},
        BytesCase{"OverlongUtf8IsNotUtf8", "a = \xC0\xAF\xC4\xE3\xBA\xC3\n", kNoPreference, kGb},
        BytesCase{"ShortGbk", "nh = \xC4\xE3\xBA\xC3", kBig5, kGb},
        BytesCase{"ShortBig5", "nh = \xA7\x41\xA6\x6E", kGb, kBig5},
        BytesCase{"CommonInBothGoesToTheLocaleGb", "a = \xB0\xB2\n", kGb, kGb},
        BytesCase{"CommonInBothGoesToTheLocaleBig5", "a = \xB0\xB2\n", kBig5, kBig5},
        BytesCase{"RareInBothGoesToTheLocaleBig5", "a = \xE0\xC0\n", kBig5, kBig5},
        BytesCase{"RareInBothWithoutALocaleIsGb", "a = \xE0\xC0\n", kNoPreference, kGb},
        // Big5 reads far better, but its second line does not decode in Big5.
        BytesCase{"EveryLineMustDecode", "a = \xA7\x41\xA6\x6E\r\nb = \x81\x40\r\n", kBig5, kGb},
        // No encoding decodes the last line; GB18030 decodes the rest.
        BytesCase{"FewestFailingLinesWin", "a = \xC4\xE3\xBA\xC3\nb = \x81\x40\nc = \xFF\xFF\n",
                  kBig5, kGb},
        BytesCase{"MostlyUtf8WithABrokenLine",
                  "a = \xE4\xBD\xA0\xE5\xA5\xBD\nb = \xE8\xB0\xA2\xE8\xB0\xA2\nc = \xFF\n", kGb,
                  kUtf8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DetectFileEncoding, AnUnreadableFileHasNone) {
  TemporaryDirectory directory;
  EXPECT_EQ(DetectFileEncoding(directory.File("absent.txt").c_str(), kGb), std::nullopt);
  EXPECT_EQ(DetectFileEncoding(directory.path().c_str(), kGb), std::nullopt);
}

TEST(DetectTableEncoding, AnEmptyTableIsUtf8) {
  CPhraseTable table;
  EXPECT_EQ(DetectTableEncoding(table, kBig5), kUtf8);
}

TEST(EncodingFromName, KnowsTheNamesOfEachEncoding) {
  const struct {
    const char* name;
    std::optional<TextEncoding> encoding;
  } cases[] = {
      {"UTF-8", kUtf8},
      {"utf8", kUtf8},
      {"gb18030", kGb},
      {"GBK", kGb},
      {"gb2312", kGb},
      {"CP936", kGb},
      {"EUC-CN", kGb},
      {"Big5", kBig5},
      {"BIG5-HKSCS", kBig5},
      {"cp950", kBig5},
      {"latin1", std::nullopt},
      {"", std::nullopt},
      {"ANSI_X3.4-1968", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodingFromName(c.name), c.encoding) << c.name;
  for (const TextEncoding encoding : {kUtf8, kGb, kBig5}) {
    EXPECT_EQ(EncodingFromName(EncodingName(encoding)), encoding);
  }
}

// Restores LC_ALL when it goes.
class ScopedLocaleVariable {
 public:
  explicit ScopedLocaleVariable(const char* value) {
    if (const char* old = getenv("LC_ALL")) m_old = old;
    setenv("LC_ALL", value, 1);
  }
  ~ScopedLocaleVariable() {
    if (m_old) {
      setenv("LC_ALL", m_old->c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
  }

 private:
  std::optional<std::string> m_old;
};

TEST(LocaleEncoding, ComesFromTheLocaleOrItsName) {
  const struct {
    const char* locale;
    std::optional<TextEncoding> encoding;
  } cases[] = {
      {"C.UTF-8", kUtf8},
      {"C", std::nullopt},
      // Locales that need not be installed: their names still say the encoding, or none.
      {"zh_TW.Big5", kBig5},
      {"zh_CN.GBK@stroke", kGb},
      {"xx_YY", std::nullopt},
  };
  for (const auto& c : cases) {
    ScopedLocaleVariable locale(c.locale);
    EXPECT_EQ(LocaleEncoding(), c.encoding) << c.locale;
  }
}

TEST(CharacterLengthIn, CountsTheBytesOfEachCharacter) {
  EXPECT_EQ(CharacterLengthIn(kUtf8), nullptr);
  const struct {
    TextEncoding encoding;
    std::string text;
    int32_t length;
  } cases[] = {
      {kGb, "a\xC4\xE3", 1},    {kGb, "\xC4\xE3", 2}, {kGb, "\x81\x30\x81\x30", 4},
      {kGb, "\x81\x30\x81", 1}, {kGb, "\xC4", 1},     {kGb, "\xFF\xE3", 1},
      {kBig5, "\xA7\x41", 2},   {kBig5, "\xA7", 1},   {kBig5, "\x81\x30\x81\x30", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CharacterLengthIn(c.encoding)(c.text.data(), static_cast<int32_t>(c.text.size())),
              c.length)
        << EncodingName(c.encoding) << " " << testing::PrintToString(c.text);
  }
}

}  // namespace
