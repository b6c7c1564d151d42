#include "phrases/encoding_detector.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "phrases/phrase_table.h"
#include "phrases/utf8.h"
#include "scoped_locale.h"
#include "test_files.h"
#include "tests/named_case.h"

namespace {

constexpr auto kUtf8 = TextEncoding::kUtf8;
constexpr auto kGb = TextEncoding::kGb18030;
constexpr auto kBig5 = TextEncoding::kBig5;
constexpr std::optional<TextEncoding> kNoPreference;

std::string FixturePath(const std::string& name) {
  return std::string(TARNEL_ENCODING_FIXTURES) + "/" + name;
}

constexpr auto kClearCut = EncodingCertainty::kClearCut;
constexpr auto kClose = EncodingCertainty::kCloseScores;
constexpr auto kTooLittle = EncodingCertainty::kTooLittleText;

struct FileCase : NamedCase {
  const char* file;
  std::optional<TextEncoding> preferred;
  TextEncoding expected;
};

class FixtureFiles : public testing::TestWithParam<FileCase> {};

// Real phrases read in their own encoding, clear-cut, whatever the locale prefers, file or
// table alike.
TEST_P(FixtureFiles, AreReadInTheirEncoding) {
  const FileCase& c = GetParam();
  const std::optional<EncodingDecision> fromFile =
      DetectFileEncoding(FixturePath(c.file).c_str(), c.preferred);
  ASSERT_TRUE(fromFile.has_value());
  EXPECT_EQ(fromFile->encoding, c.expected);
  EXPECT_EQ(fromFile->certainty, kClearCut);
  CPhraseTable table;
  ASSERT_GT(table.Load(FixturePath(c.file).c_str()), 0);
  const EncodingDecision fromTable = DetectTableEncoding(table, c.preferred);
  EXPECT_EQ(fromTable.encoding, c.expected);
  EXPECT_EQ(fromTable.certainty, kClearCut);
  EXPECT_TRUE(fromTable.everyLineDecodes);
}

INSTANTIATE_TEST_SUITE_P(Encodings, FixtureFiles,
                         testing::Values(FileCase{"Gbk", "gbk.txt", kNoPreference, kGb},
                                         FileCase{"GbkInABig5Locale", "gbk.txt", kBig5, kGb},
                                         FileCase{"Gb18030FourByteCharacters", "gb18030.txt", kBig5,
                                                  kGb},
                                         FileCase{"Big5", "big5.txt", kNoPreference, kBig5},
                                         FileCase{"Big5InAGbLocale", "big5.txt", kGb, kBig5},
                                         FileCase{"Utf8InAGbLocale", "utf8.txt", kGb, kUtf8},
                                         FileCase{"Utf8InABig5Locale", "utf8.txt", kBig5, kUtf8}),
                         CaseName());

// UTF-8 words, whose bytes GB18030 decodes too, and one line with a byte that is no UTF-8.
std::string MixedUtf8() {
  return ReadFileBytes(FixturePath("mixed-utf8.txt"));
}

struct BytesCase : NamedCase {
  std::string bytes;
  const char* locale;
  TextEncoding expected;
  EncodingCertainty certainty;
};

void PrintTo(const BytesCase& c, std::ostream* out) {
  *out << c.name;
}

class Bytes : public testing::TestWithParam<BytesCase> {};

TEST_P(Bytes, DecideTheEncodingAndHowSureItIs) {
  const BytesCase& c = GetParam();
  const EncodingDecision decision = DetectEncoding(c.bytes, PreferredEncodingOfLocale(c.locale));
  EXPECT_EQ(decision.encoding, c.expected);
  EXPECT_EQ(decision.certainty, c.certainty);
}

// "\xC4\xE3\xBA\xC3" is a greeting in GBK, "\xA7\x41\xA6\x6E" the same in Big5. "\xB0\xB2"
// is a common character in both, "\xE0\xC0" a rare one in both: nothing but the locale tells.
// "\xD0\xBB\xD0\xBB" is "thanks" in GBK and two Cyrillic letters in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Rules, Bytes,
    testing::Values(
        BytesCase{"EmptyIsUtf8", "", "zh_CN.UTF-8", kUtf8, kClearCut},
        BytesCase{"AsciiIsUtf8", "a = b\r\nc = d\r\n", "zh_TW.UTF-8", kUtf8, kClearCut},
        BytesCase{"Utf8AfterAByteOrderMark", "\xEF\xBB\xBFnh = \xE4\xBD\xA0\r\n", "zh_CN.UTF-8",
                  kUtf8, kTooLittle},
        BytesCase{"GbkAfterAByteOrderMark", "\xEF\xBB\xBFnh = \xC4\xE3\xBA\xC3\r\n", "C.UTF-8", kGb,
                  kTooLittle},
        BytesCase{"OverlongUtf8IsNotUtf8", "a = \xC0\xAF\xC4\xE3\xBA\xC3\n", "C.UTF-8", kGb,
                  kTooLittle},
        BytesCase{"ShortGbk", "nh = \xC4\xE3\xBA\xC3", "C.UTF-8", kGb, kTooLittle},
        BytesCase{"ShortBig5", "nh = \xA7\x41\xA6\x6E", "zh_CN.GBK", kBig5, kTooLittle},
        BytesCase{"CommonInBothGoesToTheLocaleGb", "a = \xB0\xB2\n", "zh_CN.UTF-8", kGb,
                  kTooLittle},
        BytesCase{"CommonInBothGoesToTheLocaleBig5", "a = \xB0\xB2\n", "zh_TW.UTF-8", kBig5,
                  kTooLittle},
        BytesCase{"RareInBothGoesToTheLocaleBig5", "a = \xE0\xC0\n", "zh_HK.UTF-8", kBig5,
                  kTooLittle},
        BytesCase{"RareInBothWithoutALocaleIsGb", "a = \xE0\xC0\n", "C.UTF-8", kGb, kTooLittle},
        // "請問" in Big5 reads as two common characters in GB18030 too.
        BytesCase{"ShortBig5InATaiwanUtf8Locale", "a = \xBD\xD0\xB0\xDD\r\n", "zh_TW.UTF-8", kBig5,
                  kTooLittle},
        BytesCase{"ShortBig5InAChinaUtf8Locale", "a = \xBD\xD0\xB0\xDD\r\n", "zh_CN.UTF-8", kGb,
                  kTooLittle},
        BytesCase{"GbkThatIsValidUtf8", "a = \xD0\xBB\xD0\xBB\r\n", "C.UTF-8", kGb, kTooLittle},
        BytesCase{"GbkThatIsValidUtf8InAChinaLocale", "a = \xD0\xBB\xD0\xBB\r\n", "zh_CN.UTF-8",
                  kGb, kTooLittle},
        BytesCase{"GbkThatIsValidUtf8InATaiwanLocale", "a = \xD0\xBB\xD0\xBB\r\n", "zh_TW.UTF-8",
                  kGb, kTooLittle},
        // Big5 reads far better, though its second line does not decode in Big5.
        BytesCase{"ALineThatDoesNotDecodeCountsAgainst", "a = \xA7\x41\xA6\x6E\r\nb = \x81\x40\r\n",
                  "zh_TW.Big5", kBig5, kTooLittle},
        BytesCase{"MixedUtf8StaysUtf8", MixedUtf8(), "zh_CN.UTF-8", kUtf8, kClearCut},
        BytesCase{"MixedUtf8StaysUtf8InATaiwanLocale", MixedUtf8(), "zh_TW.UTF-8", kUtf8,
                  kClearCut},
        BytesCase{"MixedUtf8StaysUtf8WithoutALocale", MixedUtf8(), "C.UTF-8", kUtf8, kClearCut},
        BytesCase{"MostlyUtf8WithABrokenLine",
                  "a = \xE4\xBD\xA0\xE5\xA5\xBD\nb = \xE8\xB0\xA2\xE8\xB0\xA2\nc = \xFF\n",
                  "zh_CN.UTF-8", kUtf8, kTooLittle},
        BytesCase{"AccentedUtf8",
                  "cafe = caf\xC3\xA9\nuber = \xC3\xBC"
                  "ber\n",
                  "C.UTF-8", kUtf8, kTooLittle}),
    CaseName());

// The mixed file keeps its undecodable line's bytes: the decision says a line does not decode.
TEST(DetectEncoding, TellsWhetherEveryLineDecodes) {
  const std::string mixed = MixedUtf8();
  const std::string words = mixed.substr(0, mixed.rfind("zz"));
  EXPECT_FALSE(DetectEncoding(mixed, kGb).everyLineDecodes);
  EXPECT_TRUE(DetectEncoding(words, kGb).everyLineDecodes);
  // A line far into a long file, past the first lines that settle the reading, counts too.
  std::string longFile;
  while (longFile.size() < 200'000) longFile += words;
  const EncodingDecision decision = DetectEncoding(longFile + "zz = caf\xE9s\r\n", kGb);
  EXPECT_EQ(decision.encoding, kUtf8);
  EXPECT_TRUE(decision.IsClearCut());
  EXPECT_FALSE(decision.everyLineDecodes);
}

// Common Big5 characters written alone, "a = X", a sample of every 37th code of the first
// level: a single character cannot be told apart from its GB18030 reading, so the decision is
// never clear-cut, and in Taiwan's locale it is Big5, whatever the charset.
TEST(DetectEncoding, SingleBig5CharactersFollowTheTerritory) {
  int sampled = 0;
  int gbInAChinaLocale = 0;
  for (int code = 0; code < 5401; code += 37) {
    const int lead = 0xA4 + code / 157;
    const int column = code % 157;
    const int trail = column < 63 ? 0x40 + column : 0xA1 + column - 63;
    const std::string file =
        std::string("a = ") + static_cast<char>(lead) + static_cast<char>(trail) + "\r\n";
    for (const char* locale : {"zh_TW.UTF-8", "zh_TW.Big5", "zh_CN.UTF-8", "C.UTF-8"}) {
      const EncodingDecision decision = DetectEncoding(file, PreferredEncodingOfLocale(locale));
      EXPECT_EQ(decision.certainty, kTooLittle) << locale << " " << testing::PrintToString(file);
      if (std::string(locale).starts_with("zh_TW")) {
        EXPECT_EQ(decision.encoding, kBig5) << locale << " " << testing::PrintToString(file);
      }
      if (std::string(locale) == "zh_CN.UTF-8" && decision.encoding == kGb) ++gbInAChinaLocale;
    }
    ++sampled;
  }
  // Where GB18030 reads the two bytes as well, the locale of mainland China takes it.
  EXPECT_GT(gbInAChinaLocale, sampled / 2);
}

TEST(DetectFileEncoding, AnUnreadableFileHasNone) {
  TemporaryDirectory directory;
  EXPECT_EQ(DetectFileEncoding(directory.File("absent.txt").c_str(), kGb), std::nullopt);
  EXPECT_EQ(DetectFileEncoding(directory.path().c_str(), kGb), std::nullopt);
}

// What Load finds of its phrases, or a check of the whole file, spares the decision checking
// them one by one, and changes nothing of it: files larger than the sample the readings read, with
// what lies beyond it UTF-8 or not, and a long line that Load takes in pieces, which may cut a
// character in two.
TEST(DetectEncoding, DecidesAlikeWhenTheTextIsKnownToBeUtf8) {
  std::string manyLines;
  for (int line = 0; line < 8000; ++line) {
    const std::string comp = {static_cast<char>('a' + line / 26 / 26),
                              static_cast<char>('a' + line / 26 % 26),
                              static_cast<char>('a' + line % 26)};
    manyLines += comp + " = \xE4\xBD\xA0\xE5\xA5\xBD\xE8\xB0\xA2\r\n";
  }
  std::string longPhrase;
  while (longPhrase.size() < 3000) longPhrase += "\xE4\xBD\xA0";
  const struct {
    const char* name;
    std::string bytes;
    bool loadFindsUtf8;
  } cases[] = {
      {"Utf8", manyLines, true},
      {"NoUtf8BeyondTheSample", manyLines + "zz = \xE4\xBD\r\n", false},
      {"LongLineBeyondTheSample", manyLines + "zz = a" + longPhrase + "\r\n", false},
      {"Gbk", ReadFileBytes(FixturePath("gbk.txt")), false},
  };
  TemporaryDirectory directory;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = directory.File(std::string(c.name) + ".txt");
    WriteFileBytes(path, c.bytes);
    CPhraseTable table;
    CUtf8StreamCheck check;
    ASSERT_GT(table.Load(path.c_str(), &check), 0);
    EXPECT_EQ(check.IsValidToTheEnd(), c.loadFindsUtf8);
    const EncodingDecision known = DetectTableEncoding(table, kGb, check.IsValidToTheEnd());
    const EncodingDecision looked = DetectTableEncoding(table, kGb);
    EXPECT_EQ(known.encoding, looked.encoding);
    EXPECT_EQ(known.certainty, looked.certainty);
    EXPECT_EQ(known.everyLineDecodes, looked.everyLineDecodes);
    const EncodingDecision knownBytes = DetectEncoding(c.bytes, kGb, IsValidUtf8(c.bytes));
    const EncodingDecision lookedBytes = DetectEncoding(c.bytes, kGb);
    EXPECT_EQ(knownBytes.encoding, lookedBytes.encoding);
    EXPECT_EQ(knownBytes.certainty, lookedBytes.certainty);
    EXPECT_EQ(knownBytes.everyLineDecodes, lookedBytes.everyLineDecodes);
  }
}

TEST(DetectTableEncoding, AnEmptyTableIsUtf8) {
  CPhraseTable table;
  const EncodingDecision decision = DetectTableEncoding(table, kBig5);
  EXPECT_EQ(decision.encoding, kUtf8);
  EXPECT_TRUE(decision.IsClearCut());
}

TEST(DetectUtf16, NamesTheByteOrder) {
  using std::string_literals::operator""s;
  const struct {
    const char* name;
    std::string head;
    std::optional<Utf16ByteOrder> order;
  } cases[] = {
      {"LittleEndianMark",
       "\xFF\xFE"
       "a\0"s,
       Utf16ByteOrder::kLittleEndian},
      {"BigEndianMark", "\xFE\xFF\0a"s, Utf16ByteOrder::kBigEndian},
      {"LittleEndianNuls", "n\0h\0 \0=\0 \0`O}Y\r\0\n\0"s, Utf16ByteOrder::kLittleEndian},
      {"BigEndianNuls", "\0n\0h\0 \0=\0 O`Y}\0\r\0\n"s, Utf16ByteOrder::kBigEndian},
      {"Utf8", "nh = \xE4\xBD\xA0\xE5\xA5\xBD\r\n"s, std::nullopt},
      {"Empty", ""s, std::nullopt},
      {"ANulHereAndThere", "a = b\0c = d\r\ne = f\r\n"s, std::nullopt},
      {"OnlyNuls", std::string(64, '\0'), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DetectUtf16(c.head), c.order) << c.name;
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

TEST(PreferredEncodingOfLocale, GoesByTheTerritoryThenTheCharset) {
  const struct {
    const char* locale;
    std::optional<TextEncoding> encoding;
  } cases[] = {
      {"zh_TW.UTF-8", kBig5}, {"zh_HK.UTF-8", kBig5},
      {"zh_MO", kBig5},       {"zh_TW.GB18030", kBig5},
      {"zh_CN.UTF-8", kGb},   {"zh_SG.UTF-8", kGb},
      {"zh_CN.Big5", kGb},    {"zh_TW.UTF-8@radical", kBig5},
      {"en_US.GBK", kGb},     {"C.UTF-8", std::nullopt},
      {"C", std::nullopt},    {"", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PreferredEncodingOfLocale(c.locale), c.encoding) << c.locale;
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
