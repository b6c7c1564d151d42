#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "tests/ui/test_application.h"

// The table most dialog tests open: three entries in comp order, the first comp a prefix of the
// second; and its rows as "comp=phrase", separated by blanks.
inline constexpr char kSampleTable[] = "ab = first\r\nabc = second\r\nxyz = third\r\n";
inline constexpr char kSampleTableRows[] = "ab=first abc=second xyz=third";

// A test of a dialog with a phrase file of its own, which it writes, reads back and has
// replaced.
class PhraseFileTest : public testing::Test {
 protected:
  // Opens the dialog on the phrase file as it is.
  virtual void Open() = 0;
  // Writes `content` as the phrase file, then opens the dialog.
  void OpenWith(const std::string& content) {
    WritePhraseFile(content);
    Open();
  }

  void WritePhraseFile(const std::string& content) {
    std::ofstream(application.PhraseFilePath(), std::ios::binary) << content;
  }

  // Replaces the phrase file as another program's Save would: a new file renamed over it.
  void OtherProgramSaves(const std::string& content) {
    const std::string path = application.PhraseFilePath();
    std::ofstream(path + ".other", std::ios::binary) << content;
    std::error_code error;
    std::filesystem::rename(path + ".other", path, error);
    ASSERT_FALSE(error) << error.message();
  }

  std::string PhraseFile() const {
    std::ifstream file(application.PhraseFilePath(), std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
  }

  TestApplication application;
};
