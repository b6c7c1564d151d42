// Where export writes: never over the phrase file, and into a stream or a pipe as it is open.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "child_process.h"
#include "cli/phrases_tool.h"
#include "tool_run.h"

namespace {

using ExportTargetTest = ToolTest;

const std::string kPhrases = "abc = alpha\r\nty = thank you\r\n";
const std::string kCsv = "comp,phrase\r\nabc,alpha\r\nty,thank you\r\n";

ino_t InodeOf(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

TEST_F(ExportTargetTest, RefusesThePhraseFileUnderAnyName) {
  WriteFile("userdef.txt", kPhrases);
  ASSERT_EQ(symlink("userdef.txt", m_directory.File("symbolic").c_str()), 0);
  ASSERT_EQ(link(m_directory.File("userdef.txt").c_str(), m_directory.File("hard").c_str()), 0);
  const ino_t inode = InodeOf("userdef.txt");
  for (const char* out : {"userdef.txt", "./symbolic", "hard"}) {
    SCOPED_TRACE(out);
    const ToolResult result = RunTool({"export", "--file", "userdef.txt", "--to", "json", out});
    EXPECT_EQ(result.err, std::string("tarnel-phrases: ") + out +
                              ": is the phrase file; export writes its entries elsewhere\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(ReadFile("userdef.txt"), kPhrases);
    EXPECT_EQ(InodeOf("userdef.txt"), inode);
  }
}

// `tarnel-phrases export --to csv /dev/stdout >> log`, and the same through the descriptor's
// names: the log keeps its inode and what it held, and the entries follow.
TEST_F(ExportTargetTest, AppendsToTheStandardOutputItWasGiven) {
  WriteFile("userdef.txt", kPhrases);
  for (const char* out : {"/dev/stdout", "/proc/self/fd/1", "/dev/fd/1", "-"}) {
    SCOPED_TRACE(out);
    WriteFile("log", "earlier\n");
    const ino_t inode = InodeOf("log");
    const std::string report = RunInChild([&] {
      const int log = open("log", O_WRONLY | O_APPEND);
      if (log < 0 || dup2(log, STDOUT_FILENO) < 0) return std::string("cannot open the log");
      // A stream of its own on the log, holding nothing the test program had written to its
      // standard output before.
      FILE* given = fdopen(STDOUT_FILENO, "a");
      if (given == nullptr) return std::string("cannot open a stream on the log");
      const char* argv[] = {"tarnel-phrases", "export", "--file", "userdef.txt",
                            "--to",           "csv",    out};
      const int status = cli::RunPhrasesTool(7, argv, given, stderr);
      std::fflush(given);
      return "status " + std::to_string(status);
    });
    EXPECT_EQ(report, "status 0");
    EXPECT_EQ(ReadFile("log"), "earlier\n" + kCsv);
    EXPECT_EQ(InodeOf("log"), inode);
  }
}

// What is in a pipe once every writer has closed it.
std::string Drain(int descriptor) {
  std::string bytes;
  char chunk[4096];
  for (ssize_t got; (got = read(descriptor, chunk, sizeof(chunk))) > 0;) bytes.append(chunk, got);
  close(descriptor);
  return bytes;
}

TEST_F(ExportTargetTest, WritesIntoAPipe) {
  WriteFile("userdef.txt", kPhrases);
  // A named pipe with a reader, as a shell's `cat fifo` would hold it; the entries fit into
  // the pipe's buffer, so nothing waits for the reader.
  ASSERT_EQ(mkfifo(m_directory.File("fifo").c_str(), 0600), 0);
  const int reader = open(m_directory.File("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ToolResult result = RunTool({"export", "--file", "userdef.txt", "--to", "csv", "fifo"});
  EXPECT_EQ(Drain(reader), kCsv);
  EXPECT_EQ(result.out, "fifo: 2 entries written, 0 left out\n");
  EXPECT_EQ(result.status, 0);
  struct stat status;
  ASSERT_EQ(lstat(m_directory.File("fifo").c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  // A pipe already open, by its descriptor's name; the caller's end stays open.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const std::string out = "/proc/self/fd/" + std::to_string(pipeEnds[1]);
  result = RunTool({"export", "--file", "userdef.txt", "--to", "csv", out});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(write(pipeEnds[1], "end", 3), 3);
  close(pipeEnds[1]);
  EXPECT_EQ(Drain(pipeEnds[0]), kCsv + "end");
}

}  // namespace
