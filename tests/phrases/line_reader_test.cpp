/*
 * Checks how CLineReader cuts raw bytes into lines, by writing exact bytes to a file and comparing
 * what comes back. The table of cases and the test of offsets both go through ReadAll, which opens
 * the file, passes over a mark if asked and collects lines until ReadLine returns null. Its buffer
 * has the size Load uses, so long lines split where they would in a real load. The last test
 * covers opens that fail.
 */
#include "phrases/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phrases/phrase_table.h"
#include "test_files.h"
#include "tests/named_case.h"

namespace {

using Lines = std::vector<std::string>;

// Load's buffer: a piece of a line and the NUL.
constexpr int kLoaderBufferSize = CPhraseTable::kLinePieceBytes + 1;
const std::string kOnePiece(CPhraseTable::kLinePieceBytes, 'x');

// A case names the last two fields only where it departs from the defaults.
struct ReaderCase : NamedCase {
  std::string bytes;
  Lines lines;
  char commentChar = '#';
  bool skipMark = false;
};

// Every line ReadLine hands out, up to the first null, as the caller sees it (up to a NUL).
Lines ReadAll(const std::string& path, char commentChar, bool skipMark) {
  CLineReader reader(commentChar);
  EXPECT_EQ(reader.Open(path.c_str()), 1);
  // The mark can stand only at the very start, so this comes after Open and before the first
  // ReadLine.
  if (skipMark) reader.SkipByteOrderMark();
  Lines lines;
  // Every call is given this same buffer, so each line is copied into a string before the next
  // call.
  char buffer[kLoaderBufferSize];
  while (const char* line = reader.ReadLine(buffer, sizeof(buffer))) lines.emplace_back(line);
  EXPECT_EQ(reader.ReadLine(buffer, sizeof(buffer)), nullptr) << "the end stays the end";
  return lines;
}

class LineReader : public testing::TestWithParam<ReaderCase> {
 protected:
  TemporaryDirectory m_directory;
};

TEST_P(LineReader, HandsOutTheLinesOfTextMode) {
  const ReaderCase& c = GetParam();
  const std::string path = m_directory.File("lines.txt");
  WriteFileBytes(path, c.bytes);
  EXPECT_EQ(ReadAll(path, c.commentChar, c.skipMark), c.lines);
}

// Byte strings holding a NUL give their length, as the constructor would otherwise stop at the
// NUL. Literals are split after an escape such as \x1a when a hex digit follows, or "b" would join
// the escape. A line of exactly one piece fills the buffer before its CR LF is read, so the next
// call hands out an empty line; one byte less and the line end goes with it.
INSTANTIATE_TEST_SUITE_P(
    RawBytes, LineReader,
    testing::Values(
        ReaderCase{"EmptyFile", "", {}}, ReaderCase{"CrLfEndsALine", "a\r\nb\r\n", {"a", "b"}},
        ReaderCase{"LfEndsALine", "a\nb\n", {"a", "b"}},
        ReaderCase{"LoneCrIsAByte", "a\rb\r\n", {"a\rb"}},
        ReaderCase{"CrBeforeCrLf", "a\r\r\n", {"a\r"}}, ReaderCase{"CrAtTheEnd", "a\r", {"a\r"}},
        ReaderCase{"NoFinalLineEnd", "a\nlast", {"a", "last"}},
        ReaderCase{"EmptyLineIsReturned", "\r\n\n", {"", ""}},
        ReaderCase{"CommentsSkippedOnlyAtTheStart",
                   "# c\r\n\r\nabc = x\r\n  # y\r\n",
                   {"", "abc = x", "  # y"}},
        ReaderCase{"NulFirstSkipsTheLine", std::string("\0abc\nd\n", 7), {"d"}},
        ReaderCase{"NulFurtherOnCutsTheLine", std::string("ab\0cd\nef\n", 9), {"ab", "ef"}},
        ReaderCase{"CtrlZEndsTheInput",
                   "a\n\x1a"
                   "b\n",
                   {"a"}},
        ReaderCase{"CtrlZInsideALine",
                   "ab\x1a"
                   "cd\nef\n",
                   {"ab"}},
        ReaderCase{"CrBeforeCtrlZ",
                   "a\r\x1a"
                   "b",
                   {"a\r"}},
        ReaderCase{"AWholePieceThenItsLineEnd", kOnePiece + "\r\n" + "b\n", {kOnePiece, "", "b"}},
        ReaderCase{"AByteShortOfAPieceWithCrLf",
                   kOnePiece.substr(1) + "\r\nb\n",
                   {kOnePiece.substr(1), "b"}},
        ReaderCase{"AByteOverAPieceInTwoPieces", kOnePiece + "y\n", {kOnePiece, "y"}},
        ReaderCase{
            "LongLineInPieces", kOnePiece + kOnePiece + "tail\r\n", {kOnePiece, kOnePiece, "tail"}},
        ReaderCase{"PieceStartingWithCommentIsSkipped", kOnePiece + "#tail\nb\n", {kOnePiece, "b"}},
        ReaderCase{
            "CommentZeroSkipsNothing", std::string("#a\n\0b\nc\n", 8), {"#a", "", "c"}, '\0'},
        ReaderCase{"ByteOrderMarkPassedOver",
                   "\xEF\xBB\xBF"
                   "a\n",
                   {"a"},
                   '#',
                   true},
        ReaderCase{"ByteOrderMarkBeforeComment", "\xEF\xBB\xBF# c\na\n", {"a"}, '#', true},
        ReaderCase{"PartOfAMarkIsKept",
                   "\xEF\xBB"
                   "a\n",
                   {"\xEF\xBB"
                    "a"},
                   '#',
                   true},
        ReaderCase{"ShortFileWithoutMark", "a", {"a"}, '#', true},
        ReaderCase{"MarkNotPassedOverUnasked",
                   "\xEF\xBB\xBF"
                   "a\n",
                   {"\xEF\xBB\xBF"
                    "a"}}),
    CaseName());

// The reader reads the file ahead in large runs: a CR LF pair, a long line or the CR at the end
// of the file must read the same wherever such a run happens to end.
TEST(LineReaderRuns, LineEndsAcrossPowerOfTwoOffsets) {
  // A line as ReadLine hands it out: in pieces of kLinePieceBytes.
  const auto addPieces = [](Lines& lines, const std::string& line) {
    // Right only for lines that are not empty and not a whole number of pieces long, since
    // ReadLine hands out an empty line there and this loop adds none.
    for (size_t i = 0; i < line.size(); i += kLoaderBufferSize - 1) {
      lines.push_back(line.substr(i, kLoaderBufferSize - 1));
    }
  };
  const std::string longLine(2000, 'x');
  TemporaryDirectory directory;
  const std::string path = directory.File("lines.txt");
  for (const size_t boundary : {4096u, 8192u, 16384u, 32768u, 65536u}) {
    // With 4096, the CR falls at 4094, 4095 or 4096: the pair ends before the boundary, straddles
    // it or starts on it.
    for (const size_t crOffset : {boundary - 2, boundary - 1, boundary}) {
      std::string bytes;
      Lines lines;
      // The strict comparison leaves at least one byte for the last line. For a CR at 4095, two
      // long lines take 4002 bytes and 93 bytes of 'y' fill the rest.
      while (bytes.size() + longLine.size() + 1 < crOffset) {
        bytes += longLine + "\n";
        addPieces(lines, longLine);
      }
      const std::string lastLine(crOffset - bytes.size(), 'y');
      bytes += lastLine + "\r\n" + "end\r";
      addPieces(lines, lastLine);
      lines.push_back("end\r");
      WriteFileBytes(path, bytes);
      EXPECT_EQ(ReadAll(path, '#', false), lines) << "CR at offset " << crOffset;
    }
  }
}

TEST(LineReaderOpen, RefusesWhatCannotBeRead) {
  TemporaryDirectory directory;
  CLineReader reader('#');
  EXPECT_EQ(reader.Open(directory.File("missing.txt").c_str()), 0);
  // On POSIX systems fopen can succeed on a directory and only reading fails, so a successful
  // fopen alone proves too little.
  EXPECT_EQ(reader.Open(directory.path().c_str()), 0) << "a directory is no text file";
  // Neither open succeeded, so both calls must cope with a reader that has no file.
  reader.Close();
  reader.Close();
}

}  // namespace
