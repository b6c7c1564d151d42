// What Load remembers of the file it read: which file it was, whether the reading stopped on
// an error, and the lines it read past. A Save relies on these to know what it would replace.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "call_faults.h"
#include "child_process.h"
#include "phrases/phrase_table.h"
#include "table_contents.h"
#include "test_files.h"
#include "tests/named_case.h"

namespace {

// A test starts with an empty directory, and FilePath only names the phrase file. Until a test
// writes it, a Load meets a path where nothing stands, which NoFileIsRememberedAsNoFile depends
// on.
class LoadRecordTest : public testing::Test {
 protected:
  std::string FilePath() const { return m_directory.File("userdef.txt"); }

  TemporaryDirectory m_directory;
};

struct SkippedCase : NamedCase {
  std::string bytes;
  // Counts lines that hold something but gave no entry, so a Save would lose them. Blank lines are
  // left out of the count.
  int32_t count;
  // Line numbers start at 1, so 0 is free to mean that no line was skipped.
  int32_t first;
};

class SkippedLines : public LoadRecordTest, public testing::WithParamInterface<SkippedCase> {};

TEST_P(SkippedLines, AreCountedWithTheFirstOnesNumber) {
  WriteFileBytes(FilePath(), GetParam().bytes);
  CPhraseTable table;
  table.Load(FilePath().c_str());
  EXPECT_EQ(table.m_skippedLineCount, GetParam().count);
  EXPECT_EQ(table.m_firstSkippedLine, GetParam().first);
}

// At 3000 bytes this is three times the longest phrase, and too long for Load to take the line in
// one piece. It shows that the pieces of one line add one to the count, not one each.
const std::string kLongPhrase(3000, 'x');

INSTANTIATE_TEST_SUITE_P(
    Lines, SkippedLines,
    testing::Values(
        SkippedCase{"NoneInASavedFile", "a = 1\r\nb = 2\r\n", 0, 0},
        SkippedCase{"BlankLinesHoldNothing", "\r\n \t\r\na = 1\n\n", 0, 0},
        SkippedCase{"Comment", "a = 1\r\n# note\r\nb = 2\r\n", 1, 2},
        SkippedCase{"NulFirst", std::string("a = 1\n\0x = 2\n", 13), 1, 2},
        SkippedCase{"NulHidingTheRestOfATakenLine", std::string("a = 1\0 tail\nb = 2\n", 18), 1, 1},
        SkippedCase{"LinesThatDoNotParse", "a = 1\nABC = x\n  abc = x\nnothing\n", 3, 2},
        SkippedCase{"LaterLineRepeatingAComp", "a = 1\nb = 2\na = 3\n", 1, 3},
        SkippedCase{"OverlongLineCountsOnce", "a = 1\nb = " + kLongPhrase + "\nc = 2\n", 1, 2},
        SkippedCase{"OverlongCommentCountsOnce", "#" + kLongPhrase + "\nd = 1\n", 1, 1},
        SkippedCase{"OverlongLineWhoseRestParses", "a = " + std::string(1095, 'x') + "zz = 1\n", 1,
                    1},
        SkippedCase{"LfAndCrLfEndLinesLoneCrDoesNot", "a = 1\rX\nb = 2\r\nC\n", 1, 3},
        SkippedCase{"ByteOrderMarkIsNoLine", "\xEF\xBB\xBF# c\na = 1\n", 1, 1},
        SkippedCase{"LinesBehindCtrlZ",
                    "a = 1\n\x1a"
                    "b = 2\r\n \r\n# c",
                    2, 2},
        SkippedCase{"RestOfTheCtrlZLine", "a = 1\x1a tail\n", 1, 1},
        SkippedCase{"CtrlZAsTheLastByte", "a = 1\r\n\x1a", 0, 0},
        SkippedCase{"OnlyBlanksBehindCtrlZ", "a = 1\x1a \r\n\t\n", 0, 0}),
    CaseName());

// A path that a Load must refuse at once, made by `make` in `directory`.
struct SpecialFileCase : NamedCase {
  // Must leave something at `path` itself, since the test hands that same path to Load directly
  // afterwards.
  std::function<void(const std::string& path)> make;
};

class SpecialFiles : public LoadRecordTest, public testing::WithParamInterface<SpecialFileCase> {};

// Without the refusal a FIFO blocks the open for ever and /dev/zero reads for ever: the test
// then fails by its time limit.
TEST_P(SpecialFiles, AreRefusedAsFilesThatCannotBeOpened) {
  GetParam().make(FilePath());
  CPhraseTable table;
  EXPECT_EQ(table.Load(FilePath().c_str()), 0);
  EXPECT_EQ(table.m_count, 0);
  // The refusal still records what was found at the path, so a later comparison sees the same
  // object and reports no change.
  EXPECT_EQ(table.HasFileChanged(FilePath().c_str()), 0) << "it is what stood there";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SpecialFiles,
    testing::Values(
        SpecialFileCase{"Directory", [](const std::string& path) { mkdir(path.c_str(), 0700); }},
        SpecialFileCase{"LinkToDevZero",
                        [](const std::string& path) { symlink("/dev/zero", path.c_str()); }},
        SpecialFileCase{"Fifo", [](const std::string& path) { mkfifo(path.c_str(), 0600); }},
        SpecialFileCase{"Socket",
                        [](const std::string& path) {
                          // The socket stays bound after its descriptor is closed.
                          const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
                          // The braces zero the whole structure. The strncpy below copies at most
                          // one byte less than sun_path holds, so the last byte stays NUL even
                          // when the path is cut.
                          sockaddr_un address{};
                          address.sun_family = AF_UNIX;
                          std::strncpy(address.sun_path, path.c_str(),
                                       sizeof(address.sun_path) - 1);
                          // Binding alone creates the socket's entry in the directory. Nothing has
                          // to listen on it for Load to find it there.
                          bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address));
                          close(descriptor);
                        }}),
    CaseName());

// A file that stands there but may not be read is no missing file: Load says why, and a
// Save over it is no change by another program (the editor asks for its own reason).
TEST_F(LoadRecordTest, UnreadableFileIsRememberedWithItsReason) {
  WriteFileBytes(FilePath(), "a = 1\r\n");
  // Mode 0200 lets the owner write but not read: the file can be found, yet opening it for reading
  // fails with EACCES.
  ASSERT_EQ(chmod(FilePath().c_str(), 0200), 0);
  WriteFileBytes(m_directory.File("probe"), "");
  ASSERT_EQ(chmod(m_directory.File("probe").c_str(), 0444), 0);
  // A process holding the override capabilities reads the file whatever its mode says, so they are
  // dropped before the Load. The lambda hands its findings back as one string, and the checks on
  // it are made outside.
  const std::string report = RunInChild([&]() -> std::string {
    const std::string problem = DropOverrideCapabilities(m_directory.File("probe"));
    // A problem takes the place of the report. If it begins with kSkipPrefix the test is skipped,
    // otherwise the comparison below fails and prints it.
    if (!problem.empty()) return problem;
    CPhraseTable table;
    const int32_t taken = table.Load(FilePath().c_str());
    return std::to_string(taken) + " taken, " +
           (table.m_openFailure == FileFailure{FileProblem::kPermissionDenied, EACCES}
                ? "permission denied"
                : "another failure") +
           ", changed " + std::to_string(table.HasFileChanged(FilePath().c_str()));
  });
  // rfind with position 0 can match only at the start, which makes this a test for the prefix.
  // GTEST_SKIP leaves the test function, so the part about the absent file is then not run either.
  if (report.rfind(kSkipPrefix, 0) == 0) GTEST_SKIP() << report;
  EXPECT_EQ(report, "0 taken, permission denied, changed 0");

  CPhraseTable missing;
  EXPECT_EQ(missing.Load(m_directory.File("absent.txt").c_str()), 0);
  EXPECT_EQ(missing.m_openFailure.problem, FileProblem::kNone) << "no file is no failure";
}

TEST_F(LoadRecordTest, ReadErrorIsRememberedAndTheEntriesReadSoFarStay) {
  constexpr int kLines = 3000;  // some 70 kB, several reads
  std::string file;
  for (int number = 0; number < kLines; ++number) {
    file += GeneratedComp(number) + " = " + GeneratedPhrase(number) + "\r\n";
  }
  WriteFileBytes(FilePath(), file);

  CPhraseTable whole;
  EXPECT_EQ(whole.Load(FilePath().c_str()), kLines);
  EXPECT_EQ(whole.m_readStoppedOnError, 0);

  CPhraseTable cut;
  int32_t taken = 0;
  {
    // The third read fails, so two reads' worth of lines has arrived by then. That puts the number
    // taken strictly between 0 and kLines. The inner block limits the fault to this one Load.
    CallFault fault(FaultyCall::kRead, 3, EIO);
    taken = cut.Load(FilePath().c_str());
    // If Load never came to a third read, the checks below would say nothing about errors.
    ASSERT_TRUE(fault.Reached());
  }
  EXPECT_GT(taken, 0);
  EXPECT_LT(taken, kLines);
  EXPECT_EQ(cut.m_count, taken);
  EXPECT_EQ(cut.m_readStoppedOnError, 1);
  EXPECT_EQ(cut.m_modified, 0);
}

TEST_F(LoadRecordTest, InterruptedReadsAreTriedAgain) {
  WriteFileBytes(FilePath(), "a = 1\r\n");
  CPhraseTable table;
  {
    // EINTR means that the call was interrupted before it delivered anything. Load has to repeat
    // the read, and must neither end the file there nor record an error.
    CallFault fault(FaultyCall::kRead, 1, EINTR);
    EXPECT_EQ(table.Load(FilePath().c_str()), 1);
    EXPECT_TRUE(fault.Reached());
  }
  EXPECT_EQ(table.m_readStoppedOnError, 0);
}

// Two tables load the same file and then save it in turn. A Save renews the record of the table
// that made it, so after each Save the other table is the one that sees a change.
TEST_F(LoadRecordTest, ChangesByAnotherTableAreSeen) {
  WriteFileBytes(FilePath(), "a = 1\r\n");
  CPhraseTable first;
  CPhraseTable second;
  ASSERT_EQ(first.Load(FilePath().c_str()), 1);
  ASSERT_EQ(second.Load(FilePath().c_str()), 1);
  EXPECT_EQ(first.m_fileIdentity, FileIdentity::OfPath(FilePath().c_str()));
  EXPECT_EQ(first.HasFileChanged(FilePath().c_str()), 0);

  ASSERT_GE(second.Add("b", "2"), 0);
  ASSERT_EQ(second.Save(FilePath().c_str()), 1);
  EXPECT_EQ(second.HasFileChanged(FilePath().c_str()), 0) << "its own Save is remembered";
  EXPECT_EQ(first.HasFileChanged(FilePath().c_str()), 1);

  // This Save succeeds although HasFileChanged has just reported 1. The check is a question for
  // the caller to ask, and Save does not refuse on its account.
  ASSERT_EQ(first.Save(FilePath().c_str()), 1);
  EXPECT_EQ(first.HasFileChanged(FilePath().c_str()), 0);
  EXPECT_EQ(second.HasFileChanged(FilePath().c_str()), 1);
}

TEST_F(LoadRecordTest, EachKindOfChangeIsSeen) {
  // The three changes are a removed file, a file of another size, and a file whose size and bytes
  // stay equal while its modification time moves.
  const std::function<void(const std::string&)> changes[] = {
      [](const std::string& path) { unlink(path.c_str()); },
      [](const std::string& path) { WriteFileBytes(path, "a = 1\r\nb = 2\r\n"); },
      [](const std::string& path) {
        // Written in place to the same size: only the time of the change tells.
        const timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 5}};
        // UTIME_OMIT leaves the access time alone. The modification time becomes 1'000'000'000
        // seconds and 5 nanoseconds after the epoch, far from the moment the file was written, so
        // the difference does not hang on how finely the clock ticks.
        utimensat(AT_FDCWD, path.c_str(), times, 0);
      },
  };
  for (const auto& change : changes) {
    WriteFileBytes(FilePath(), "a = 1\r\n");
    CPhraseTable table;
    ASSERT_EQ(table.Load(FilePath().c_str()), 1);
    change(FilePath());
    EXPECT_EQ(table.HasFileChanged(FilePath().c_str()), 1);
  }
}

TEST_F(LoadRecordTest, NoFileIsRememberedAsNoFile) {
  CPhraseTable table;
  EXPECT_EQ(table.Load(FilePath().c_str()), 0);
  EXPECT_EQ(table.HasFileChanged(FilePath().c_str()), 0);
  WriteFileBytes(FilePath(), "");
  // Even an empty file differs from no file: the record holds absence as a state of its own, not
  // as a size of 0.
  EXPECT_EQ(table.HasFileChanged(FilePath().c_str()), 1) << "another program created it";
}

TEST_F(LoadRecordTest, SuccessfulSaveClearsWhatLoadFoundMissing) {
  WriteFileBytes(FilePath(), "# note\r\na = 1\r\n");
  CPhraseTable table;
  ASSERT_EQ(table.Load(FilePath().c_str()), 1);
  // Set by hand, because this Load read the file to its end. The skipped line, by contrast, is a
  // real one: "# note".
  table.m_readStoppedOnError = 1;
  ASSERT_EQ(table.m_skippedLineCount, 1);
  // The directory "missing" does not exist, so the Save fails and the file at FilePath() keeps its
  // comment line. The record must therefore stay.
  ASSERT_EQ(table.Save(m_directory.File("missing/userdef.txt").c_str()), 0);
  EXPECT_EQ(table.m_skippedLineCount, 1) << "a failed Save replaced nothing";
  ASSERT_EQ(table.Save(FilePath().c_str()), 1);
  EXPECT_EQ(table.m_readStoppedOnError, 0);
  EXPECT_EQ(table.m_skippedLineCount, 0);
  EXPECT_EQ(table.m_firstSkippedLine, 0);
}

}  // namespace
