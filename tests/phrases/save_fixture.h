#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "phrases/file_problem.h"
#include "phrases/phrase_table.h"
#include "test_files.h"

// What the phrase file holds before each Save under test.
inline const std::string kOldBytes = "old = 1\r\nolder = 2\r\n";

// `what` and the text of errno.
std::string Failure(const std::string& what);
// A report saying that the machine cannot provide the condition, and why.
std::string Skip(const std::string& why);

// A directory for the phrase file, and a table of about 1.5 MB that Save is asked to put in
// place of the old file: more than Save's buffer of 1 MiB holds, so that the new contents go
// out in two writes, one while the entries are written and one at the flush.
class SaveTest : public testing::Test {
 protected:
  // A Save that cannot keep the copy of the old contents beside the file keeps it in the
  // user's cache directory: here one of the test's own.
  void SetUp() override {
    FillTable(70000);
    SetTestEnvironment(kCacheVariable, m_cache.path().c_str());
  }
  void TearDown() override { SetTestEnvironment(kCacheVariable, nullptr); }

  // Where the user's cache directory is given, on this system.
  static constexpr const char* kCacheVariable = kOnWindows ? "LOCALAPPDATA" : "XDG_CACHE_HOME";

  // Fills the table with `count` generated entries and notes what a Save of it writes.
  void FillTable(int count);

  std::string Target() const { return m_directory.File("userdef.txt"); }
  // `text` with each "COPY" made the name of a copy of the target's old contents, as NamesIn
  // shows it.
  std::string OfTarget(std::string text) const;

  // What a Save left behind, in a form that shows every difference at once: the result, what
  // the file holds and the names in its directory (as NamesIn shows them).
  std::string Outcome(int32_t saved) const { return OutcomeIn(saved, m_directory.path()); }
  std::string OutcomeIn(int32_t saved, const std::string& directory,
                        const std::string& file = "userdef.txt") const;
  // This program's directory in the user's cache, where notes of copies are kept.
  std::string CacheDirectory() const;
  // The names in the directory of the copies in the user's cache, as NamesIn shows them.
  std::string CacheCopies() const;
  // What a file holds: "the old bytes", "the new bytes" or "other bytes".
  std::string Holds(const std::string& path) const;

  // The outcome of a Save under a fault, with Because() its failure, then of the next Save
  // once `undo` has removed it.
  std::string FaultThenRecovery(const std::string& directory,
                                const std::function<std::string()>& undo);

  // Skips the test for a report of a condition the machine cannot provide; else compares.
  void ExpectReport(const std::string& report, const std::string& expected);

  TemporaryDirectory m_directory;
  TemporaryDirectory m_cache;
  CPhraseTable m_table;
  std::string m_newBytes;  // what a Save of m_table writes
};

// The names in `directory`, sorted, between spaces; a name ending in 16 random hexadecimal
// digits shows them as "*".
std::string NamesIn(const std::string& directory);

// The name that a copy of the old contents of the file at `path` gets, its 16 random digits
// given as `digits`; they tell the file's device and inode.
std::string CopyNameOf(const std::string& path, const std::string& digits);

// What a Save must leave under a fault.
std::string Unchanged(const std::string& names = "userdef.txt");
// How a failed Save's failure is shown in an outcome: " because " and the problem's name.
std::string Because(FileProblem problem);

// What a Save must leave once the fault is gone.
std::string Saved(const std::string& names = "userdef.txt");
