#include "tool_run.h"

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

ToolResult RunTool(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv{"tarnel-phrases"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  CapturedStream out;
  CapturedStream err;
  const int status =
      cli::RunPhrasesTool(static_cast<int>(argv.size()), argv.data(), out.Stream(), err.Stream());
  return {status, out.Take(), err.Take()};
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
