#include <gtest/gtest.h>

#include <string>

#include "scoped_locale.h"
#include "tool_run.h"

namespace {

std::string Fixture(const std::string& name) {
  return ReadFileBytes(std::string(TARNEL_FIXTURES) + "/encodings/" + name);
}

using EncodingTest = ToolTest;

// GBK is read as GB18030, shown and exported in UTF-8, and converted to UTF-8 byte for byte as
// the UTF-8 twin of the file holds it.
TEST_F(EncodingTest, GbkFileShownConvertedAndCheckedInUtf8) {
  WriteFile("twin.txt", Fixture("utf8.txt"));
  WriteFile("userdef.txt", Fixture("gbk.txt"));
  const ToolResult twin = RunTool({"list", "--file", "twin.txt"});
  ToolResult result = RunTool({"list", "--file", "userdef.txt"});
  EXPECT_EQ(result.out, twin.out);
  EXPECT_NE(result.out.find("nh    \xE4\xBD\xA0\xE5\xA5\xBD\n"), std::string::npos);
  result = RunTool({"get", "--file", "userdef.txt", "nh"});
  EXPECT_EQ(result.out, "\xE4\xBD\xA0\xE5\xA5\xBD\n");
  result = RunTool({"check", "--file", "userdef.txt"});
  EXPECT_EQ(result.out,
            "userdef.txt: GB18030 (clear-cut), no byte-order mark, CR LF line ends, in comp order\n"
            "userdef.txt: 9 lines, 9 entries, no line the editor leaves out\n");
  // The text looked for is found in the file's bytes.
  result = RunTool({"list", "--file", "userdef.txt", "--grep", "\xE4\xBD\xA0\xE5\xA5\xBD"});
  EXPECT_EQ(result.out, "nh  \xE4\xBD\xA0\xE5\xA5\xBD\n");

  result = RunTool({"convert", "--file", "userdef.txt", "--to", "utf-8"});
  EXPECT_EQ(result.out, "userdef.txt: 9 entries converted from GB18030 to UTF-8\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(ReadFile("userdef.txt"), Fixture("utf8.txt"));
  result = RunTool({"convert", "--file", "userdef.txt", "--to", "utf-8"});
  EXPECT_EQ(result.out, "userdef.txt: in UTF-8 already; nothing to change\n");
}

TEST_F(EncodingTest, TypedAndImportedTextIsWrittenInTheFilesEncoding) {
  WriteFile("userdef.txt", Fixture("big5.txt"));
  ToolResult result = RunTool({"add", "--file", "userdef.txt", "aa", "\xE4\xBD\xA0"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(ReadFile("userdef.txt").substr(0, 8), "aa = \xA7\x41\r");
  // A character Big5 has no bytes for is refused, and the file stays as it was.
  const std::string before = ReadFile("userdef.txt");
  result = RunTool({"set", "--file", "userdef.txt", "aa", "smile \xF0\x9F\x98\x80"});
  EXPECT_EQ(result.err,
            "tarnel-phrases: userdef.txt: \"\xF0\x9F\x98\x80\" cannot be written in Big5\n");
  EXPECT_EQ(result.status, 2);
  WriteFile("in.tsv", "ab\t\xE5\xA5\xBD\nsm\t\xF0\x9F\x98\x80\n");
  result = RunTool({"import", "--file", "userdef.txt", "--from", "tsv", "in.tsv"});
  EXPECT_EQ(result.err,
            "tarnel-phrases: in.tsv:2: left out \"sm\": \"\xF0\x9F\x98\x80\" cannot be written in "
            "Big5\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(ReadFile("userdef.txt").substr(0, 18), "aa = \xA7\x41\r\nab = \xA6\x6E\r\n");
}

// A spreadsheet saved on a Chinese system writes GB18030; import decides so as Load does, or
// reads the encoding given.
TEST_F(EncodingTest, ImportReadsTheInputsEncoding) {
  WriteFile("in.csv", std::string("comp,phrase\r\n") +
                          "nh,\xC4\xE3\xBA\xC3\xA3\xAC\xCE\xD2\xCA\xC7\xD6\xD0\xB9\xFA\xC8\xCB\r\n"
                          "zh,\xD6\xD0\xCE\xC4\r\n");
  ToolResult result = RunTool({"import", "--file", "utf8.txt", "--from", "csv", "in.csv"});
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(
      result.out,
      "in.csv: read as GB18030\n"
      "in.csv:1: a header row of column names, skipped (--no-header takes it as an entry)\n"
      "in.csv:2: added nh = \xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE6\x88\x91\xE6\x98\xAF\xE4\xB8"
      "\xAD\xE5\x9B\xBD\xE4\xBA\xBA\n"
      "in.csv:3: added zh = \xE4\xB8\xAD\xE6\x96\x87\n"
      "utf8.txt: 2 added, 0 replaced, 0 conflicts; saved\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(
      ReadFile("utf8.txt"),
      "nh = \xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE6\x88\x91\xE6\x98\xAF\xE4\xB8\xAD\xE5\x9B\xBD"
      "\xE4\xBA\xBA\r\nzh = \xE4\xB8\xAD\xE6\x96\x87\r\n");
  // Into a Big5 file the simplified character of GB18030's D6D0 B9FA ("zhong guo") has no form.
  WriteFile("userdef.txt", Fixture("big5.txt"));
  WriteFile("in.tsv", "gg\t\xD6\xD0\xB9\xFA\n");
  result = RunTool({"import", "--file", "userdef.txt", "--from", "tsv", "--input-encoding",
                    "gb18030", "in.tsv"});
  EXPECT_EQ(result.err,
            "tarnel-phrases: in.tsv:1: left out \"gg\": \"\xE5\x9B\xBD\" cannot be written in "
            "Big5\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(ReadFile("userdef.txt"), Fixture("big5.txt"));
}

TEST_F(EncodingTest, MergeConvertsTheOtherFilesPhrases) {
  WriteFile("userdef.txt", Fixture("gbk.txt"));
  WriteFile("other.txt", "aa = \xE5\xA5\xBD\r\n");
  ToolResult result = RunTool({"merge", "--file", "userdef.txt", "other.txt"});
  EXPECT_EQ(result.out,
            "other.txt: added aa = \xE5\xA5\xBD\n"
            "userdef.txt: 1 added, 0 replaced, 0 conflicts; saved\n");
  // The new phrase in GBK's bytes; those of the others stay as they were.
  EXPECT_EQ(ReadFile("userdef.txt"), "aa = \xBA\xC3\r\n" + Fixture("gbk.txt"));
}

TEST_F(EncodingTest, ConvertRefusesWhatTheTargetCannotHold) {
  const std::string utf8 = "ab = \xE4\xBD\xA0\r\nsm = \xF0\x9F\x98\x80\r\n";
  WriteFile("userdef.txt", utf8);
  ToolResult result =
      RunTool({"convert", "--file", "userdef.txt", "--from", "utf-8", "--to", "big5"});
  EXPECT_EQ(result.err,
            "tarnel-phrases: userdef.txt: the phrase of \"sm\", \"\xF0\x9F\x98\x80\", cannot be "
            "converted: \"\xF0\x9F\x98\x80\" cannot be written in Big5\n"
            "tarnel-phrases: userdef.txt: not converted: 1 phrase has no form in Big5\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(ReadFile("userdef.txt"), utf8);
  // 500 characters of two bytes in GBK take three each in UTF-8: Load would drop the line.
  std::string gbk = "ab = ";
  for (int i = 0; i < 500; ++i) gbk += "\xC4\xE3";
  WriteFile("userdef.txt", gbk + "\r\n");
  result = RunTool({"convert", "--file", "userdef.txt", "--encoding", "gb18030", "--to", "utf-8"});
  EXPECT_NE(result.err.find(": it would be longer than 1000 bytes (1500)\n"), std::string::npos);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(ReadFile("userdef.txt"), gbk + "\r\n");
}

// check tells the encoding decided and how sure it is; convert refuses to rewrite a file whose
// encoding is ambiguous unless --from names it, and what is added goes in the encoding decided.
TEST_F(EncodingTest, CheckTellsTheDecisionAndConvertWantsItClearCut) {
  const struct {
    const char* name;
    std::string file;
    const char* locale;
    const char* form;   // what check says of the file
    const char* from;   // what --from must name for convert to go ahead
    const char* typed;  // a word added to it, and its bytes there
    std::string added;
  } cases[] = {
      {"MixedUtf8", Fixture("mixed-utf8.txt"), "zh_CN.UTF-8",
       "UTF-8 (clear-cut), no byte-order mark, CR LF line ends, in comp order", nullptr,
       "\xE6\x96\xB0\xE8\xAF\x8D", "\xE6\x96\xB0\xE8\xAF\x8D"},
      // "谢谢" in GBK, which is valid UTF-8 too ("лл").
      {"GbkThatIsValidUtf8", "a = \xD0\xBB\xD0\xBB\r\n", "C.UTF-8",
       "GB18030 (ambiguous: too little text to tell), no byte-order mark, CR LF line ends, in comp "
       "order",
       "gb18030", "\xE6\x96\xB0\xE8\xAF\x8D", "\xD0\xC2\xB4\xCA"},
      // "請問" in Big5, which GB18030 reads as two common characters too.
      {"ShortBig5", "a = \xBD\xD0\xB0\xDD\r\n", "zh_TW.UTF-8",
       "Big5 (ambiguous: too little text to tell), no byte-order mark, CR LF line ends, in comp "
       "order",
       "big5", "\xE6\x96\xB0\xE8\xA9\x9E", "\xB7\x73\xB5\xFC"},
  };
  if (kOnWindows) {
    GTEST_SKIP() << "the locale is the ANSI code page on Windows, which a running program "
                    "cannot change";
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedLocale locale(c.locale);
    WriteFile("u.txt", c.file);
    ToolResult result = RunTool({"check", "--file", "u.txt"});
    EXPECT_NE(result.out.find(std::string("u.txt: ") + c.form + "\n"), std::string::npos)
        << result.out;
    result = RunTool({"convert", "--file", "u.txt", "--to", "big5"});
    if (c.from == nullptr) {
      EXPECT_EQ(result.err.find("ambiguous"), std::string::npos);
    } else {
      EXPECT_NE(result.err.find(": not converted: its encoding is ambiguous"), std::string::npos)
          << result.err;
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(ReadFile("u.txt"), c.file);
      result = RunTool({"convert", "--file", "u.txt", "--from", c.from, "--to", "utf-8"});
      EXPECT_EQ(result.status, 0) << result.err;
      WriteFile("u.txt", c.file);
    }
    result = RunTool({"add", "--file", "u.txt", "zzz", c.typed});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadFile("u.txt"), c.file + "zzz = " + c.added + "\r\n");
  }
}

// A phrase whose bytes are no text of the file's encoding is kept by Load as it is, but no one
// can read it: check tells each with its line and finds the file damaged.
TEST_F(EncodingTest, CheckTellsPhrasesThatDoNotDecode) {
  const struct {
    const char* name;
    std::string file;
    std::string findings;
    std::string summary;
  } cases[] = {
      {"StrayByteInUtf8", Fixture("mixed-utf8.txt"),
       "u.txt:20: the phrase has bytes that are not valid UTF-8: zz = caf\\xE9s\n",
       "u.txt: 20 lines, 20 entries, no line the editor leaves out, 1 phrase not valid UTF-8\n"},
      // "你" and a lead byte that a blank follows; the entry after it decodes again.
      {"InvalidSequenceInGbk", Fixture("gbk.txt") + "zz = \xC4\xE3\x81 \r\nzzz = \xC4\xE3\r\n",
       "u.txt:10: the phrase has bytes that are not valid GB18030: zz = \xE4\xBD\xA0\\x81 \n",
       "u.txt: 11 lines, 11 entries, no line the editor leaves out, 1 phrase not valid GB18030\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("u.txt", c.file);
    const ToolResult result = RunTool({"check", "--file", "u.txt"});
    EXPECT_EQ(result.out.rfind(c.findings, 0), 0u) << result.out;
    EXPECT_NE(result.out.find("(clear-cut)"), std::string::npos) << result.out;
    EXPECT_TRUE(result.out.ends_with(c.summary)) << result.out;
    EXPECT_EQ(result.status, 1);
  }
}

// A file in UTF-16 is named, left alone by every command but convert --from utf-16, which
// writes its text in the encoding asked for.
TEST_F(EncodingTest, Utf16IsNamedAndConvertedOnlyWhenAskedFor) {
  using std::string_literals::operator""s;
  const struct {
    const char* name;
    std::string file;
    const char* to;
    std::string converted;
  } cases[] = {
      {"LittleEndianWithAMark", "\xFF\xFEn\0h\0 \0=\0 \0`O}Y\r\0\n\0"s, "utf-8",
       "nh = \xE4\xBD\xA0\xE5\xA5\xBD\r\n"},
      {"BigEndianWithoutAMark", "\0n\0h\0 \0=\0 O`Y}\0\r\0\n"s, "gb18030",
       "nh = \xC4\xE3\xBA\xC3\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("u.txt", c.file);
    ToolResult result = RunTool({"check", "--file", "u.txt"});
    EXPECT_NE(result.out.find(", which the editor cannot read; tarnel-phrases convert --from "
                              "utf-16 --to utf-8 converts it\n"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(result.status, 1);
    result = RunTool({"add", "--file", "u.txt", "--force", "ab", "cd"});
    EXPECT_EQ(result.err,
              "tarnel-phrases: u.txt: is in UTF-16, which the editor cannot read; tarnel-phrases "
              "convert --from utf-16 --to utf-8 converts it\n");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(ReadFile("u.txt"), c.file);
    result = RunTool({"convert", "--file", "u.txt", "--from", "utf-16", "--to", c.to});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadFile("u.txt"), c.converted);
  }
  // Only a file in UTF-16 is read as UTF-16.
  WriteFile("u.txt", "a = b\r\n");
  const ToolResult result =
      RunTool({"convert", "--file", "u.txt", "--from", "utf-16", "--to", "utf-8"});
  EXPECT_EQ(result.err, "tarnel-phrases: u.txt: is not in UTF-16\n");
  EXPECT_EQ(result.status, 2);
}

}  // namespace
