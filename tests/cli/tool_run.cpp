#include "tool_run.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "cli/phrases_tool.h"

CapturedStream::CapturedStream() : m_stream(open_memstream(&m_buffer, &m_size)) {}

CapturedStream::~CapturedStream() {
  if (m_stream != nullptr) std::fclose(m_stream);
  std::free(m_buffer);
}

std::string CapturedStream::Take() {
  std::fclose(m_stream);
  m_stream = nullptr;
  return std::string(m_buffer, m_size);
}

namespace {

int RunWithStreams(const std::vector<std::string>& arguments, FILE* out, FILE* err) {
  std::vector<const char*> argv{"tarnel-phrases"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return cli::RunPhrasesTool(static_cast<int>(argv.size()), argv.data(), out, err);
}

}  // namespace

ToolResult RunTool(const std::vector<std::string>& arguments) {
  CapturedStream out;
  CapturedStream err;
  const int status = RunWithStreams(arguments, out.Stream(), err.Stream());
  return {status, out.Take(), err.Take()};
}

ToolResult RunToolOnTerminal(const std::vector<std::string>& arguments) {
  int controller = -1;
  int terminal = -1;
  if (openpty(&controller, &terminal, nullptr, nullptr, nullptr) != 0) return {-1, "", "no pty"};
  // Raw, so that the bytes arrive as written, LF not made CR LF.
  termios mode;
  tcgetattr(terminal, &mode);
  cfmakeraw(&mode);
  tcsetattr(terminal, TCSANOW, &mode);
  FILE* out = fdopen(terminal, "w");
  CapturedStream err;
  const int status = RunWithStreams(arguments, out, err.Stream());
  std::fclose(out);
  std::string shown;
  fcntl(controller, F_SETFL, O_NONBLOCK);
  char chunk[4096];
  for (ssize_t got; (got = read(controller, chunk, sizeof(chunk))) > 0;) shown.append(chunk, got);
  close(controller);
  return {status, shown, err.Take()};
}

void ToolTest::SetUp() {
  char previous[PATH_MAX];
  ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
  m_previousDirectory = previous;
  ASSERT_EQ(chdir(m_directory.path().c_str()), 0);
}

void ToolTest::TearDown() {
  ASSERT_EQ(chdir(m_previousDirectory.c_str()), 0);
}
