// The escapes of JSON strings and of text shown to people, with the byte that needs one at
// every position of a text long enough to be scanned a word at a time: a scan that passes over
// eight bytes at once must still stop at each.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "cli/display_text.h"
#include "cli/formats/phrase_formats.h"

namespace {

struct StringSink : cli::TextSink {
  void Put(std::string_view text) override { written.append(text); }
  std::string written;
};

std::string JsonOf(std::string_view phrase) {
  StringSink sink;
  const auto writer = cli::MakePhraseWriter(cli::PhraseFormat::kJson, sink);
  writer->Write("k", phrase);
  writer->Finish();
  return sink.written;
}

struct Special {
  std::string bytes;
  std::string json;   // as a JSON string holds it
  std::string shown;  // as a person sees it
};

// Around the byte: Chinese characters and ASCII before it, ASCII after it.
constexpr std::string_view kBefore = "\xE4\xB8\xAD\xE6\x96\x87xyz\xE5\xAD\x97";  // 12 bytes
constexpr std::string_view kAfter = "abcdefghijklmnopq";

TEST(Escaping, FindsTheByteWhereverItStands) {
  const Special specials[] = {
      {"\x01", "\\u0001", "\\x01"},
      {"\x1F", "\\u001f", "\\x1F"},
      {"\"", "\\\"", "\""},
      {"\\", "\\\\", "\\"},
      {"\t", "\\t", "\\t"},
      {"\x7F", "\x7F", "\\x7F"},
      {"\xC2\x9B", "\xC2\x9B", "\\xC2\\x9B"},            // a C1 control
      {"\xC2\xA9", "\xC2\xA9", "\xC2\xA9"},              // the copyright sign, no control
      {"\xE2\x80\xAE", "\xE2\x80\xAE", "\\u202E"},       // right-to-left override
      {"\xE2\x80\x9C", "\xE2\x80\x9C", "\xE2\x80\x9C"},  // a quotation mark
      {"\xD8\x9C", "\xD8\x9C", "\\u061C"},               // the Arabic letter mark
      {"\xD8\xA7", "\xD8\xA7", "\xD8\xA7"},              // an Arabic letter, no control
  };
  for (const Special& special : specials) {
    // The byte at every place within a word, after ASCII and after Chinese characters.
    for (size_t pad = 0; pad < 8; ++pad) {
      for (const size_t characters : {0, 3, 12}) {
        for (size_t tail = 0; tail <= 9; ++tail) {
          const std::string before =
              std::string(pad, 'p') + std::string(kBefore.substr(0, characters));
          const std::string after(kAfter.substr(0, tail));
          const std::string phrase = before + special.bytes + after;
          SCOPED_TRACE(testing::PrintToString(phrase));
          EXPECT_EQ(JsonOf(phrase), "[\n  {\"comp\": \"k\", \"phrase\": \"" + before +
                                        special.json + after + "\"}\n]\n");
          EXPECT_EQ(cli::DisplayText(phrase), before + special.shown + after);
          std::string known;
          cli::AppendDisplayText(&known, phrase, 0, true);
          EXPECT_EQ(known, before + special.shown + after);
        }
      }
    }
  }
}

// Two bytes that need escapes near the end of a text: the last word is read over the first
// one again, which must neither hide the second nor change the bytes between.
TEST(Escaping, FindsTheSecondByteInTheLastWord) {
  for (size_t lead = 0; lead <= 9; ++lead) {
    for (size_t gap = 0; gap <= 7; ++gap) {
      const std::string before(lead, 'p');
      const std::string between = std::string(kAfter.substr(0, gap));
      const std::string phrase = before + "\"" + between + "\x01" + "\xA2x";
      SCOPED_TRACE(testing::PrintToString(phrase));
      EXPECT_EQ(JsonOf(phrase), "[\n  {\"comp\": \"k\", \"phrase\": \"" + before + "\\\"" +
                                    between + "\\u0001\xA2x\"}\n]\n");
      EXPECT_EQ(cli::DisplayText(phrase), before + "\"" + between + "\\x01\\xA2x");
    }
  }
}

}  // namespace
