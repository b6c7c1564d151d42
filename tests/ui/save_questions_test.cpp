// What the dialog tells and asks about the phrase file beyond its table: a file changed by
// another program, a file not read to its end, lines that Save would leave out.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "phrases/phrase_table.h"
#include "platform/resources.h"
#include "tests/named_case.h"
#include "tests/ui/driven_dialog_test.h"
#include "ui/save_questions.h"

namespace {

constexpr char kSample[] = "ab = first\r\nabc = second\r\n";

// The system's own number for a refused permission, as its file services report it.
#ifdef _WIN32
constexpr int kPermissionDeniedError = 5;  // ERROR_ACCESS_DENIED
#else
constexpr int kPermissionDeniedError = EACCES;
#endif

class SaveQuestionsTest : public DrivenDialogTest {
 protected:
  void AddEntry(const char* comp, const char* phrase) {
    Type(kIdCompEdit, comp);
    Type(kIdPhraseEdit, phrase);
    Click(kIdAdd);
  }
};

// Enter, Escape and Cancel leave the other program's file as it is; Merge keeps both sides'
// entries; Overwrite replaces the file with the list.
TEST_F(SaveQuestionsTest, AChangedFileIsLeftByEnterEscapeAndCancelMergedOrOverwritten) {
  OpenWith(kSample);
  const std::string othersFile = "ab = first\r\nabc = second\r\nother = entry\r\n";
  OtherProgramSaves(othersFile);
  AddEntry("mine", "entry");
  boxes.AnswerByKey(ui_driver::Key::kReturn);
  Click(kIdSave);
  boxes.AnswerByKey(ui_driver::Key::kEscape);
  Click(kIdSave);
  Answer("Cancel");
  Click(kIdSave);
  EXPECT_EQ(Messages(), std::vector<std::string>(3, Message(kIdsFileChanged)));
  EXPECT_EQ(PhraseFile(), othersFile) << "nothing is written";

  Answer("Merge");
  Click(kIdSave);
  EXPECT_EQ(PhraseFile(), "ab = first\r\nabc = second\r\nmine = entry\r\nother = entry\r\n");
  Click(kIdSave);
  EXPECT_EQ(Messages().size(), 4u) << "the file just saved is the one remembered";

  OtherProgramSaves("ab = first\r\n");
  AddEntry("more", "entry");
  Answer("Overwrite");
  Click(kIdSave);
  EXPECT_EQ(Messages().size(), 5u);
  EXPECT_EQ(PhraseFile(),
            "ab = first\r\nabc = second\r\nmine = entry\r\nmore = entry\r\nother = entry\r\n");
}

TEST_F(SaveQuestionsTest, FileCreatedMeanwhileIsAsked) {
  Open();
  AddEntry("mine", "entry");
  std::ofstream(application.PhraseFilePath(), std::ios::binary) << "other = entry\r\n";
  Answer("Cancel");
  Click(kIdSave);
  EXPECT_EQ(Messages(), std::vector<std::string>{Message(kIdsFileChanged)});
  EXPECT_EQ(PhraseFile(), "other = entry\r\n");
}

// An installed copy reads the shipped file and saves the user's own: its first Save asks
// nothing, unless another program made the user's copy meanwhile.
TEST_F(SaveQuestionsTest, FirstSaveToTheUsersCopyAsksOnlyWhenACopyAppeared) {
  const PhraseFileLocation location{application.PhraseFilePath(),
                                    application.Directory() + "/user-copy.txt"};
  std::ofstream(location.loadPath, std::ios::binary) << "ab = shipped\r\n# note\r\n";
  CPhraseTable table;
  ASSERT_EQ(table.Load(location.loadPath.c_str()), 1);
  CSaveQuestions questions;
  CSaveQuestions::AfterLoad(table, location);
  FileIdentity replaceable;
  EXPECT_EQ(questions.ConfirmSave(table, location, &replaceable),
            CSaveQuestions::SaveAnswer::kSave);
  EXPECT_TRUE(Messages().empty()) << "the shipped file stays as it is";

  std::ofstream(location.savePath, std::ios::binary) << "ab = another run's\r\n";
  Answer("Cancel");
  EXPECT_EQ(questions.ConfirmSave(table, location, &replaceable),
            CSaveQuestions::SaveAnswer::kCancel);
  EXPECT_EQ(Messages(), std::vector<std::string>{Message(kIdsFileChanged)});
}

// Another program saves while the editor asks before its Save: the Save finds the file
// changed under its lock, writes nothing, and asks about the change.
TEST_F(SaveQuestionsTest, AChangeWhileAskingIsAskedAboutBeforeItIsReplaced) {
  OpenWith("ab = first\r\n# note\r\n");
  AddEntry("mine", "entry");
  const std::string othersFile = "ab = first\r\nother = entry\r\n";
  // Runs while the question is shown, before it is answered.
  boxes.WhileAsking([&] { OtherProgramSaves(othersFile); });
  Answer("OK");
  Answer("Cancel");
  Click(kIdSave);
  EXPECT_EQ(Messages(), (std::vector<std::string>{Message(kIdsSaveDropsLine, {"2"}),
                                                  Message(kIdsFileChanged)}));
  EXPECT_EQ(PhraseFile(), othersFile);
}

// A file that stands there but could not be read (of the bits 0200, say; Load's side is
// shown in the phrase library's tests) is told at start, with the reason, and asked about
// before a Save replaces it.
TEST_F(SaveQuestionsTest, UnreadableFileIsToldAtStartAndAskedAtSave) {
  const PhraseFileLocation location{application.PhraseFilePath(), application.PhraseFilePath()};
  std::ofstream(location.loadPath, std::ios::binary) << kSample;
  CPhraseTable table;
  table.m_fileIdentity = FileIdentity::OfPath(location.loadPath.c_str());
  table.m_openFailure = FileFailure::OfError(kPermissionDeniedError);
  CSaveQuestions::AfterLoad(table, location);
  EXPECT_EQ(Messages(), std::vector<std::string>{Message(
                            kIdsFileUnreadable, {Message(kIdsReasonPermissionDenied).c_str()})});
  CSaveQuestions questions;
  FileIdentity replaceable;
  Answer("Cancel");
  EXPECT_EQ(questions.ConfirmSave(table, location, &replaceable),
            CSaveQuestions::SaveAnswer::kCancel);
  EXPECT_EQ(Messages().back(), Message(kIdsSaveOverUnreadableFile));
  EXPECT_EQ(questions.ConfirmSave(table, location, &replaceable),
            CSaveQuestions::SaveAnswer::kSave);
  EXPECT_EQ(replaceable, table.m_fileIdentity);
}

struct DroppedLinesCase : NamedCase {
  const char* file;
  int question;
  std::vector<const char*> arguments;  // the count (when more than one) and the first line
};

void PrintTo(const DroppedLinesCase& dropped, std::ostream* out) {
  *out << dropped.name;
}

class DroppedLinesTest : public SaveQuestionsTest,
                         public testing::WithParamInterface<DroppedLinesCase> {};

TEST_P(DroppedLinesTest, AreAskedAboutOnceWithTheirCountAndFirstLine) {
  const std::string question = platform::FormatText(
      platform::FindString(application.Resources(), GetParam().question), GetParam().arguments);
  OpenWith(GetParam().file);
  EXPECT_TRUE(Messages().empty()) << "nothing is told at start";
  Answer("Cancel");
  Click(kIdSave);
  EXPECT_EQ(Messages(), std::vector<std::string>{question});
  EXPECT_EQ(PhraseFile(), GetParam().file);

  Click(kIdSave);  // answered OK
  EXPECT_EQ(PhraseFile(), kSample);
  AddEntry("new", "entry");
  Click(kIdSave);
  EXPECT_EQ(Messages().size(), 2u) << "asked once";
  EXPECT_EQ(PhraseFile(), "ab = first\r\nabc = second\r\nnew = entry\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DroppedLinesTest,
    testing::Values(
        DroppedLinesCase{
            "OneComment", "ab = first\r\n# my note\r\nabc = second\r\n", kIdsSaveDropsLine, {"2"}},
        DroppedLinesCase{"SeveralKinds",
                         "ab = first\r\nab = again\r\nNot an entry\r\n\r\nabc = second\r\n# n\r\n",
                         kIdsSaveDropsLines,
                         {"3", "2"}}),
    CaseName());

}  // namespace
