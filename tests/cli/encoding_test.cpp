#include <gtest/gtest.h>

#include <string>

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
            "userdef.txt: GB18030, no byte-order mark, CR LF line ends, in comp order\n"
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
  ToolResult result = RunTool({"convert", "--file", "userdef.txt", "--to", "big5"});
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

}  // namespace
