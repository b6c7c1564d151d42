#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "test_files.h"

// What one run of tarnel-phrases gave.
struct ToolResult {
  int status;
  std::string out;
  std::string err;
};

// A stream whose bytes end up in a string.
class CapturedStream {
 public:
  CapturedStream();
  ~CapturedStream();
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;

  FILE* Stream() const { return m_stream; }
  // Closes the stream and gives what was written to it.
  std::string Take();

 private:
  std::string m_path;
  FILE* m_stream;
};

// Runs tarnel-phrases in this process with `arguments` (the program's name left out).
ToolResult RunTool(const std::vector<std::string>& arguments);
// Runs tarnel-phrases in this process with `arguments` and the given streams; its status.
int RunWithStreams(const std::vector<std::string>& arguments, FILE* out, FILE* err);
// The same with standard output on a terminal (a pseudo-terminal in raw mode; on Windows the
// stream that stands for the console), whose bytes come back in `out`; for outputs of a few
// kilobytes.
ToolResult RunToolOnTerminal(const std::vector<std::string>& arguments);

// Each test runs in a fresh directory of its own, so that the files it names are relative and
// the output names them as the test expects.
class ToolTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void WriteFile(const std::string& name, const std::string& bytes) const {
    WriteFileBytes(m_directory.File(name), bytes);
  }
  std::string ReadFile(const std::string& name) const {
    return ReadFileBytes(m_directory.File(name));
  }

  TemporaryDirectory m_directory;

 private:
  std::string m_previousDirectory;
};

// The same with a cache directory of the test's own for the user: where a Save keeps what it
// cannot keep beside the phrase file.
class ToolTestWithCache : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    SetTestEnvironment("XDG_CACHE_HOME", m_cache.path().c_str());
  }
  void TearDown() override {
    SetTestEnvironment("XDG_CACHE_HOME", nullptr);
    ToolTest::TearDown();
  }

  TemporaryDirectory m_cache;
};
