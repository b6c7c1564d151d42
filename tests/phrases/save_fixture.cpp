/*
 * Turns what a Save leaves on disk into one line of text that a test can compare whole. The
 * fixture fills the table together with the bytes expected from it; a Save's result, the file's
 * contents and the directory's names then make up the report, and random digits in names become
 * "*" so that reports repeat.
 */
#include "save_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "child_process.h"
#include "table_contents.h"

namespace {

constexpr size_t kRandomDigits = 16;

std::string WithoutRandomDigits(const std::string& name) {
  // Sixteen digits alone stay as they are, while "a-0123456789abcdef" becomes "a-*".
  if (name.size() <= kRandomDigits) return name;
  const size_t start = name.size() - kRandomDigits;
  if (name.find_first_not_of("0123456789abcdef", start) != std::string::npos) return name;
  return name.substr(0, start) + "*";
}

}  // namespace

// Reads errno, so call it before anything else can change that.
std::string Failure(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

std::string Skip(const std::string& why) {
  return kSkipPrefix + Failure(why);
}

void SaveTest::FillTable(int count) {
  m_table.RemoveAll();
  AddGenerated(m_table, count);
  m_newBytes.clear();
  // The bytes are noted only here: a later change to m_table without a refill leaves m_newBytes
  // stale.
  for (const auto& [comp, phrase] : ContentsOf(m_table)) {
    m_newBytes += comp + " = " + phrase + "\r\n";
  }
}

std::string SaveTest::OfTarget(std::string text) const {
  const std::string copy = CopyNameOf(Target(), "*");
  // The search resumes at the inserted name, which must therefore not contain "COPY" itself.
  for (size_t at = text.find("COPY"); at != std::string::npos; at = text.find("COPY", at)) {
    text.replace(at, 4, copy);
  }
  return text;
}

std::string SaveTest::CacheDirectory() const {
  return m_cache.File(kOnWindows ? "Tarnel Demo App/Cache" : "org.tarnel.TarnelDemo");
}

std::string SaveTest::CacheCopies() const {
  const std::string directory = CacheDirectory();
  // A missing directory gives the same empty text as an empty one.
  return access(directory.c_str(), F_OK) == 0 ? NamesIn(directory) : "";
}

std::string SaveTest::Holds(const std::string& path) const {
  const std::string bytes = ReadFileBytes(path);
  return bytes == kOldBytes    ? "the old bytes"
         : bytes == m_newBytes ? "the new bytes"
                               : "other bytes";
}

std::string SaveTest::OutcomeIn(int32_t saved, const std::string& directory,
                                const std::string& file) const {
  // Unchanged and Saved repeat this wording for whole-string comparison, so change all three
  // together.
  std::string outcome = "Save gave " + std::to_string(saved) + "; the file holds " +
                        Holds(directory + "/" + file) + "; the directory holds";
  return outcome + " " + NamesIn(directory);
}

std::string SaveTest::FaultThenRecovery(const std::string& directory,
                                        const std::function<std::string()>& undo) {
  const int32_t saved = m_table.Save((directory + "/userdef.txt").c_str());
  // Taken before `undo` and the second Save, which can change what is read here.
  const std::string failed =
      OutcomeIn(saved, directory) + (saved == 0 ? Because(m_table.SaveFailure().problem) : "");
  const std::string problem = undo();
  // A text from `undo`, such as a Skip, replaces the whole report, so its prefix stays at the
  // start where ExpectReport looks.
  if (!problem.empty()) return problem;
  return failed + "; then " +
         OutcomeIn(m_table.Save((directory + "/userdef.txt").c_str()), directory);
}

void SaveTest::ExpectReport(const std::string& report, const std::string& expected) {
  // GTEST_SKIP returns from this function only; the calling test's remaining statements still run.
  if (report.rfind(kSkipPrefix, 0) == 0) GTEST_SKIP() << report.substr(sizeof(kSkipPrefix) - 1);
  EXPECT_EQ(report, expected);
}

std::string NamesIn(const std::string& directory) {
  std::string names;
  for (const std::string& name : ListDirectory(directory)) {
    names += (names.empty() ? "" : " ") + WithoutRandomDigits(name);
  }
  return names;
}

std::string CopyNameOf(const std::string& path, const std::string& digits) {
  const FileIdentity file = FileIdentity::OfPath(path.c_str());
  if (!file.exists) return "no file at " + path;
  // Room for the longest prefix: 20 characters of text, two numbers of up to 16 digits, two
  // hyphens and the final zero make 55.
  char prefix[96];
  std::snprintf(prefix, sizeof(prefix), "tarnel-old-contents-%llx-%llx-",
                static_cast<unsigned long long>(file.device),
                static_cast<unsigned long long>(file.inode));
  return prefix + digits;
}

std::string Unchanged(const std::string& names) {
  return "Save gave 0; the file holds the old bytes; the directory holds " + names;
}

std::string Saved(const std::string& names) {
  return "Save gave 1; the file holds the new bytes; the directory holds " + names;
}

std::string Because(FileProblem problem) {
  // Indexed by the value of FileProblem without a range check, so the order must follow the
  // enumeration.
  static const char* const kNames[] = {
      "nothing",
      "a change by another program",
      "a link not followed",
      "no regular file",
      "permission denied",
      "a read-only file",
      "a read-only directory",
      "a read-only file system",
      "a full disk",
      "a file too large",
      "an input/output error",
      "another error",
  };
  return std::string(" because of ") + kNames[static_cast<int>(problem)];
}
