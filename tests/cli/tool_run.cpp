/*
 * Runs the command-line tool inside the test process and gathers its status and output. RunTool
 * gives two temporary-file streams to RunWithStreams, which builds the argument vector for
 * cli::RunPhrasesTool, and then reads both files back. ToolTest switches the process's current
 * directory around each test.
 */
#include "tool_run.h"

#include <cstdio>
#include <filesystem>
#include <random>

#include "cli/phrases_tool.h"

// A file of its own among the temporary files, binary, so that the bytes come back as they
// were written on every system.
CapturedStream::CapturedStream() {
  // The counter tells apart the streams of one process, the random number those of test processes
  // running at once.
  static int s_streams = 0;
  m_path = (std::filesystem::temp_directory_path() /
            ("tarnel-output-" + std::to_string(std::random_device()()) + "-" +
             std::to_string(++s_streams)))
               .string();
  m_stream = std::fopen(m_path.c_str(), "w+b");
}

CapturedStream::~CapturedStream() {
  if (m_stream != nullptr) std::fclose(m_stream);
  std::remove(m_path.c_str());
}

std::string CapturedStream::Take() {
  std::string bytes;
  // C requires a repositioning between writing and reading one stream; this also flushes what is
  // still buffered.
  std::rewind(m_stream);
  char chunk[4096];
  for (size_t got; (got = std::fread(chunk, 1, sizeof(chunk), m_stream)) > 0;)
    bytes.append(chunk, got);
  std::fclose(m_stream);
  // Keeps the destructor from closing the stream again.
  m_stream = nullptr;
  return bytes;
}

int RunWithStreams(const std::vector<std::string>& arguments, FILE* out, FILE* err) {
  std::vector<const char*> argv{"tarnel-phrases"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return cli::RunPhrasesTool(static_cast<int>(argv.size()), argv.data(), out, err);
}

ToolResult RunTool(const std::vector<std::string>& arguments) {
  CapturedStream out;
  CapturedStream err;
  const int status = RunWithStreams(arguments, out.Stream(), err.Stream());
  return {status, out.Take(), err.Take()};
}

void ToolTest::SetUp() {
  m_previousDirectory = std::filesystem::current_path().string();
  std::filesystem::current_path(m_directory.path());
}

void ToolTest::TearDown() {
  std::filesystem::current_path(m_previousDirectory);
}
