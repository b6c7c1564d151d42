// Merge, the answer to a Save over a file that another program changed: the editor's own
// changes since Load or Save put into the file as the other program left it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/named_case.h"
#include "tests/ui/driven_dialog_test.h"

namespace {

// One three-way merge: the sample table is the common start, `edits` makes the editor's side and
// `othersFile` the other program's. Blanks separate the entries, so a phrase in a case cannot
// contain one, hence "good-night".
struct MergeCase : NamedCase {
  // The editor's steps, blank-separated: "+comp=phrase" Add, "~comp=phrase" Modify,
  // "-comp" Del, "!" RemoveAll, "<" Undo, "s" Save (before the other program's).
  const char* edits;
  // Written as "comp=phrase" entries; File turns it into the file's own form.
  const char* othersFile;
  // Empty in the cases that expect no such question.
  const char* conflictAnswer;  // the button that answers the question about conflicts
  int conflicts;               // the count it tells; 0 when it is not asked
  const char* firstConflict;   // the comp it names
  // In order of comp, as both the file and the list are compared with it literally.
  const char* merged;          // the file after Merge, and the rows it shows
};

void PrintTo(const MergeCase& mergeCase, std::ostream* out) {
  *out << mergeCase.name;
}

class MergeTest : public DrivenDialogTest, public testing::WithParamInterface<MergeCase> {
 protected:
  // Plays one step through the dialog's own controls. A step whose first character is not listed
  // does nothing, so a mistyped one goes unnoticed here.
  void Edit(const std::string& step) {
    const size_t equals = step.find('=');
    // For "+zz=sleep" the equals sign is at 3, so the comp is the 2 characters from index 1.
    // Without one, as in "-abc", npos as the count takes the rest. "!" gives an empty comp, but an
    // empty step would make substr throw.
    const std::string comp = step.substr(1, equals == std::string::npos ? equals : equals - 1);
    const std::string phrase = equals == std::string::npos ? "" : step.substr(equals + 1);
    switch (step[0]) {
      case '+':
      case '~':
        Type(kIdCompEdit, comp);
        Type(kIdPhraseEdit, phrase);
        // The cases use "+" only for comps the editor's table lacks at that point; Add of a
        // present one would first ask whether to replace it.
        Click(step[0] == '+' ? kIdAdd : kIdModify);
        break;
      case '-':
        Type(kIdCompEdit, comp);
        Click(kIdDel);
        break;
      case '!':
        Click(kIdRemoveAll);
        break;
      case '<':
        Undo();
        break;
      case 's':
        Click(kIdSave);
        break;
    }
  }

  // The file as "comp=phrase" blank-separated, as the cases write it.
  static std::string Lines(const std::string& file) {
    std::string lines;
    // Expects "\r\n" at the end of each line. "ab = first\r\n" has its end at 10, so the next line
    // starts at 12.
    for (size_t start = 0; start < file.size();) {
      const size_t end = file.find("\r\n", start);
      std::string line = file.substr(start, end - start);
      // A line without " = " makes replace throw, so a malformed file stops the test instead of
      // passing unnoticed.
      line.replace(line.find(" = "), 3, "=");
      lines += (lines.empty() ? "" : " ") + line;
      start = end + 2;
    }
    return lines;
  }
  static std::string File(const std::string& lines) {
    // The reverse of Lines: "ab=first gn=night" becomes "ab = first\r\ngn = night\r\n". Only the
    // first equals sign of an entry is widened.
    std::string file;
    for (size_t start = 0; start < lines.size();) {
      size_t end = lines.find(' ', start);
      if (end == std::string::npos) end = lines.size();
      std::string line = lines.substr(start, end - start);
      line.replace(line.find('='), 1, " = ");
      file += line + "\r\n";
      // After the last entry this is one past the size, which ends the loop; an empty string never
      // enters it and gives an empty file.
      start = end + 1;
    }
    return file;
  }
};

TEST_P(MergeTest, PutsTheEditorsChangesIntoTheFileAsTheOtherProgramLeftIt) {
  const MergeCase& mergeCase = GetParam();
  OpenWith(kSampleTable);
  const std::string edits = mergeCase.edits;
  for (size_t start = 0; start < edits.size();) {
    size_t end = edits.find(' ', start);
    if (end == std::string::npos) end = edits.size();
    Edit(edits.substr(start, end - start));
    start = end + 1;
  }
  // The steps may already have shown messages, so the comparison below starts after these.
  const size_t told = Messages().size();
  // Must come after the steps: an "s" among them has to save over a file that nobody else has
  // touched yet.
  OtherProgramSaves(File(mergeCase.othersFile));
  // Answers are used in the order queued: this one for the changed file, the next for the
  // conflicts, if that question comes.
  Answer("Merge");
  Answer(mergeCase.conflictAnswer);
  Click(kIdSave);

  const std::vector<std::string> messages = Messages();
  std::vector<std::string> asked(messages.begin() + static_cast<std::ptrdiff_t>(told),
                                 messages.end());
  std::vector<std::string> expected{Message(kIdsFileChanged)};
  // A single conflict has its own wording without a count; several are told in one message with
  // the count and the first comp.
  if (mergeCase.conflicts == 1) {
    expected.push_back(Message(kIdsMergeConflict, {mergeCase.firstConflict}));
  } else if (mergeCase.conflicts > 1) {
    expected.push_back(Message(kIdsMergeConflicts, {std::to_string(mergeCase.conflicts).c_str(),
                                                    mergeCase.firstConflict}));
  }
  EXPECT_EQ(asked, expected);
  EXPECT_EQ(Lines(PhraseFile()), mergeCase.merged);
  EXPECT_EQ(Rows(), mergeCase.merged) << "the list shows the file saved";
}

// A comp is in conflict when both sides changed it since the start and differently. In the last
// case "ab" and "zz" end up different, while "xyz" became "mine" on both sides, so the count is 2.
// In ADeleteAgainstAModifyKeepsMine "ab" is deleted here and modified there, the one conflict;
// "abc" is untouched there, so its deletion simply holds; "xyz" is gone from the other's file and
// untouched here, so it stays gone. With mine kept, nothing remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeTest,
    testing::Values(
        MergeCase{"NoEditsTakeTheFileAsItIs", "", "ab=first gn=good-night", "", 0, "",
                  "ab=first gn=good-night"},
        MergeCase{"Adds", "+zz=sleep +aa=start", "ab=first abc=second hb=birthday xyz=third", "", 0,
                  "", "aa=start ab=first abc=second hb=birthday xyz=third zz=sleep"},
        MergeCase{"Modifies", "~ab=changed", "ab=first abc=second gn=night xyz=third", "", 0, "",
                  "ab=changed abc=second gn=night xyz=third"},
        MergeCase{"Deletes", "-abc -xyz", "ab=other abc=second xyz=third", "", 0, "", "ab=other"},
        MergeCase{"TheSameChangeOnBothSidesIsNoConflict", "~ab=same +zz=sleep",
                  "ab=same abc=second zz=sleep", "", 0, "", "ab=same abc=second zz=sleep"},
        MergeCase{"UndoneChangesAreNotMerged", "+zz=sleep ~ab=changed < <",
                  "ab=first abc=second gn=night", "", 0, "", "ab=first abc=second gn=night"},
        MergeCase{"RemoveAllRemovesWhatTheEditorHad", "! +new=entry",
                  "ab=first abc=second gn=night xyz=third", "", 0, "", "gn=night new=entry"},
        MergeCase{"ASaveBeforeIsWhereTheChangesStart", "+zz=sleep s -zz",
                  "ab=first abc=second xyz=third zz=sleep gn=night", "", 0, "",
                  "ab=first abc=second gn=night xyz=third"},
        MergeCase{"ASavedStateOnADroppedBranch", "+zz=sleep s < +yy=yes",
                  "ab=first abc=second gn=night xyz=third zz=sleep", "", 0, "",
                  "ab=first abc=second gn=night xyz=third yy=yes"},
        MergeCase{"AnUndoPastTheSaveUndoesItsChange", "+zz=sleep s <",
                  "ab=first abc=second gn=night xyz=third zz=sleep", "", 0, "",
                  "ab=first abc=second gn=night xyz=third"},
        MergeCase{"ARemoveAllUndonePastTheSavePutsTheEntriesBack", "! s <", "gn=night", "", 0, "",
                  "ab=first abc=second gn=night xyz=third"},
        MergeCase{"AConflictKeepsMine", "~ab=mine +gn=mine", "ab=theirs abc=second gn=mine",
                  "Keep Mine", 1, "ab", "ab=mine abc=second gn=mine"},
        MergeCase{"AConflictKeepsTheFiles", "~ab=mine", "ab=theirs abc=second", "Keep the File's",
                  1, "ab", "ab=theirs abc=second"},
        MergeCase{"ADeleteAgainstAModifyKeepsMine", "-ab -abc", "ab=theirs abc=second", "Keep Mine",
                  1, "ab", ""},
        MergeCase{"ConflictsAreAskedOnceWithTheirCountAndTheFirst", "~ab=mine +zz=mine ~xyz=mine",
                  "ab=theirs xyz=mine zz=theirs", "Keep the File's", 2, "ab",
                  "ab=theirs xyz=mine zz=theirs"}),
    CaseName());

TEST_F(MergeTest, CancelOfTheConflictsSavesNothingAndKeepsTheList) {
  OpenWith(kSampleTable);
  Edit("~ab=mine");
  OtherProgramSaves("ab = theirs\r\n");
  Answer("Merge");
  Answer("Cancel");
  Click(kIdSave);
  // The question about the changed file and the one about the conflict; cancelling brings no
  // third.
  EXPECT_EQ(Messages().size(), 2u);
  EXPECT_EQ(PhraseFile(), "ab = theirs\r\n");
  EXPECT_EQ(Rows(), "ab=mine abc=second xyz=third");
}

// After Merge the table is the file just saved: nothing to undo or to ask about on closing,
// and a later change undoes back to it.
TEST_F(MergeTest, UndoStartsAfreshAtTheMergedFile) {
  OpenWith(kSampleTable);
  Edit("+zz=sleep");
  OtherProgramSaves("ab = first\r\ngn = night\r\n");
  Answer("Merge");
  Click(kIdSave);
  // "abc" and "xyz" are gone because the other program dropped them and the editor had not changed
  // them.
  ASSERT_EQ(Rows(), "ab=first gn=night zz=sleep");
  // The added "zz" stays: the steps from before the merge can no longer be undone.
  Edit("<");
  EXPECT_EQ(Rows(), "ab=first gn=night zz=sleep");
  Edit("-gn");
  Edit("<");
  EXPECT_EQ(Rows(), "ab=first gn=night zz=sleep");
  // The deletion of "gn" was undone, so the table equals the saved file again and Escape must not
  // add to this count.
  const size_t asked = Messages().size();
  PressInList(ui_driver::Key::kEscape);
  EXPECT_FALSE(Main().IsShown());
  EXPECT_EQ(Messages().size(), asked) << "closing asks nothing";
}

}  // namespace
