// Save on Windows when a step of it fails: each failure must leave the old contents byte for
// byte as they were and nothing of the Save behind, and once the fault is gone the next Save
// must succeed.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "call_faults.h"
#include "phrases/windows/wide_text.h"
#include "save_fixture.h"
#include "tests/named_case.h"

namespace {

struct StepFaultCase : NamedCase {
  FaultyCall call;
  int nth;  // which call of it in one Save fails
  DWORD error;
  FileProblem problem;  // what Save gives as the reason
};

class WindowsSaveFault : public SaveTest {
 protected:
  // Save with the step failing: its outcome and reason, then the outcome of the next Save.
  std::string FaultThenRecovery(const StepFaultCase& step) {
    std::string outcome;
    {
      CallFault fault(step.call, step.nth, static_cast<int>(step.error));
      const int32_t saved = m_table.Save(Target().c_str());
      outcome = StepOutcome(saved) + Because(m_table.SaveFailure().problem);
      EXPECT_TRUE(fault.Reached()) << "Save never made the call that was to fail";
    }
    EXPECT_EQ(m_table.OldContentsCopyPath(), "");
    return outcome + "; then " + StepOutcome(m_table.Save(Target().c_str()));
  }

  // The outcome, and what the second name holds when there is one.
  std::string StepOutcome(int32_t saved) const {
    const bool linked = ReadFileBytes(SecondName()) != "<missing>";
    return Outcome(saved) + (linked ? "; the second name holds " + Holds(SecondName()) : "");
  }

  std::string SecondName() const { return m_directory.File("second.txt"); }
};

class SaveReplacingWhenAStepFails : public WindowsSaveFault,
                                    public testing::WithParamInterface<StepFaultCase> {};

// The new contents of about 1.5 MB go to the temporary file in two writes.
TEST_P(SaveReplacingWhenAStepFails, KeepsTheOldFile) {
  WriteFileBytes(Target(), kOldBytes);
  EXPECT_EQ(FaultThenRecovery(GetParam()),
            Unchanged() + Because(GetParam().problem) + "; then " + Saved());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SaveReplacingWhenAStepFails,
    testing::Values(StepFaultCase{"CreatingTheTemporaryFile", FaultyCall::kCreateNew, 1,
                                  ERROR_DISK_FULL, FileProblem::kDiskFull},
                    StepFaultCase{"WritingWhileTheEntriesGoOut", FaultyCall::kWriteFile, 1,
                                  ERROR_DISK_FULL, FileProblem::kDiskFull},
                    StepFaultCase{"WritingAtTheFlush", FaultyCall::kWriteFile, 2,
                                  ERROR_HANDLE_DISK_FULL, FileProblem::kDiskFull},
                    StepFaultCase{"FlushFileBuffers", FaultyCall::kFlushFileBuffers, 1,
                                  ERROR_IO_DEVICE, FileProblem::kInputOutputError},
                    StepFaultCase{"GivingTheOldAttributes", FaultyCall::kSetFileInformationByHandle,
                                  1, ERROR_IO_DEVICE, FileProblem::kInputOutputError},
                    StepFaultCase{"ReplaceFileW", FaultyCall::kReplaceFileW, 1,
                                  ERROR_UNABLE_TO_REMOVE_REPLACED, FileProblem::kOther}),
    CaseName());

// A file that does not exist yet stays absent, with nothing beside it.
TEST_F(WindowsSaveFault, ANewFileNotMovedIntoPlaceLeavesNothing) {
  CallFault fault(FaultyCall::kMoveFileExW, 1, ERROR_WRITE_FAULT);
  const int32_t saved = m_table.Save(Target().c_str());
  EXPECT_TRUE(fault.Reached());
  EXPECT_EQ(std::to_string(saved) + Because(m_table.SaveFailure().problem) +
                "; the directory holds [" + NamesIn(m_directory.path()) + "]",
            "0" + Because(FileProblem::kInputOutputError) + "; the directory holds []");
}

// A directory that takes no new file may hold a file that the user can write: it is written in
// place, with the new contents and the copy of the old ones in the user's cache while it is
// written. Where nothing can be written in place either, nothing changes, and Save says why.
TEST_F(WindowsSaveFault, ADirectoryThatTakesNoNewFileHasItsFileWrittenInPlace) {
  WriteFileBytes(Target(), kOldBytes);
  const FileIdentity before = FileIdentity::OfPath(Target().c_str());
  std::string whileWritten;
  {
    CallFault refused(FaultyCall::kCreateNew, 1, ERROR_ACCESS_DENIED);
    // The new contents take two writes, the copy one; then the file's first.
    CallFault look(FaultyCall::kWriteFile, 4, [&] {
      whileWritten = "beside: " + NamesIn(m_directory.path()) + "; cache: " + CacheCopies();
    });
    EXPECT_EQ(Outcome(m_table.Save(Target().c_str())), Saved());
  }
  EXPECT_EQ(whileWritten, "beside: userdef.txt; cache: " + OfTarget(".tarnel-save-* COPY"));
  EXPECT_EQ(FileIdentity::OfPath(Target().c_str()).inode, before.inode) << "written in place";
  EXPECT_EQ(CacheCopies(), "");

  const std::vector<std::string> cases = {"userdef.txt", "new.txt"};
  for (const std::string& name : cases) {
    WriteFileBytes(Target(), kOldBytes);
    CallFault refused(FaultyCall::kCreateNew, 1, ERROR_ACCESS_DENIED, true);
    const int32_t saved = m_table.Save(m_directory.File(name).c_str());
    EXPECT_EQ(Outcome(saved) + Because(m_table.SaveFailure().problem),
              Unchanged() + Because(FileProblem::kDirectoryNotWritable))
        << name << (name == "new.txt" ? ", which does not exist" : ", the cache refusing too");
  }
}

// A file of two names is written in place after a flushed copy of its old contents: a failure
// before the new contents are in puts the old ones back, and the copy goes.
class SaveInPlaceWhenAStepFails : public WindowsSaveFault,
                                  public testing::WithParamInterface<StepFaultCase> {};

TEST_P(SaveInPlaceWhenAStepFails, PutsTheOldContentsBack) {
  WriteFileBytes(Target(), kOldBytes);
  ASSERT_TRUE(CreateHardLinkW(WidePath(SecondName().c_str()).c_str(),
                              WidePath(Target().c_str()).c_str(), nullptr));
  EXPECT_EQ(FaultThenRecovery(GetParam()),
            Unchanged("second.txt userdef.txt") + "; the second name holds the old bytes" +
                Because(GetParam().problem) + "; then " + Saved("second.txt userdef.txt") +
                "; the second name holds the new bytes");
}

// The temporary file takes the new contents in two writes, the copy the old ones in one, the
// note of the copy in the user's cache one, and the file the new ones in two more; the copy's
// contents, the note and the file's are flushed after the temporary file's.
INSTANTIATE_TEST_SUITE_P(
    Steps, SaveInPlaceWhenAStepFails,
    testing::Values(StepFaultCase{"CreatingTheCopy", FaultyCall::kCreateNew, 2, ERROR_DISK_FULL,
                                  FileProblem::kDiskFull},
                    StepFaultCase{"ReadingTheOldContents", FaultyCall::kReadFile, 1,
                                  ERROR_READ_FAULT, FileProblem::kInputOutputError},
                    StepFaultCase{"WritingTheCopy", FaultyCall::kWriteFile, 3, ERROR_DISK_FULL,
                                  FileProblem::kDiskFull},
                    StepFaultCase{"FlushingTheCopy", FaultyCall::kFlushFileBuffers, 2,
                                  ERROR_IO_DEVICE, FileProblem::kInputOutputError},
                    StepFaultCase{"NamingTheCopy", FaultyCall::kSetFileInformationByHandle, 1,
                                  ERROR_IO_DEVICE, FileProblem::kInputOutputError},
                    StepFaultCase{"EmptyingTheFile", FaultyCall::kSetEndOfFile, 2, ERROR_IO_DEVICE,
                                  FileProblem::kInputOutputError},
                    StepFaultCase{"WritingTheNewContents", FaultyCall::kWriteFile, 5,
                                  ERROR_DISK_FULL, FileProblem::kDiskFull},
                    StepFaultCase{"FlushingTheNewContents", FaultyCall::kFlushFileBuffers, 4,
                                  ERROR_IO_DEVICE, FileProblem::kInputOutputError}),
    CaseName());

// When the old contents cannot be put back either, the copy is all the user has of them: it
// stays, and Save says where.
TEST_F(WindowsSaveFault, InPlaceWhenRestoringFailsKeepsTheCopyAndSaysWhere) {
  WriteFileBytes(Target(), kOldBytes);
  ASSERT_TRUE(CreateHardLinkW(WidePath(SecondName().c_str()).c_str(),
                              WidePath(Target().c_str()).c_str(), nullptr));
  std::string outcome;
  {
    CallFault fault(FaultyCall::kWriteFile, 5, ERROR_DISK_FULL, true);
    const int32_t saved = m_table.Save(Target().c_str());
    outcome = Outcome(saved) + Because(m_table.SaveFailure().problem);
  }
  EXPECT_EQ(outcome, "Save gave 0; the file holds other bytes; the directory holds " +
                         OfTarget("second.txt COPY userdef.txt") + Because(FileProblem::kDiskFull));
  const std::string keptCopy = m_table.OldContentsCopyPath();
  EXPECT_EQ(ReadFileBytes(keptCopy), kOldBytes) << keptCopy;
  EXPECT_EQ(Outcome(m_table.Save(Target().c_str())), Saved(OfTarget("second.txt COPY userdef.txt")))
      << "the next Save leaves the copy to the user";
}

}  // namespace
