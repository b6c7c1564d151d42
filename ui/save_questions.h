#pragma once

#include <cstddef>
#include <string>

#include "location/phrase_file_location.h"
#include "phrases/phrase_table.h"

// What the dialog tells and asks about the phrase file beyond the table: that the start-up
// Load could not read all of it (or none of it) or that the file is in UTF-16, and, before a Save
// replaces it, what the file holds that the table does not (changes by another program, a part
// never read, lines that are no entries); and why a Save failed.
class CSaveQuestions {
 public:
  enum class SaveAnswer {
    kCancel,
    kSave,   // replace the file with the table
    kMerge,  // another program changed the file: put the table's changes into it first
  };
  enum class ConflictAnswer { kCancel, kKeepMine, kKeepTheFiles };

  // Once, before the start-up Load from `loadPath`: when the file there is in UTF-16, which
  // Load would read as lines of NULs, tells so, gives the table the file's identity and returns
  // true, and the table is to stay empty; a Save over the file then asks first.
  bool TellUtf16File(CPhraseTable& table, const std::string& loadPath);
  // Once, before the start-up Load of `location.loadPath`: when a Save of that file did not
  // finish and left a copy of its earlier contents, says so, names the copy and offers to put
  // it back, in place, so that every name of the file shows it; tells when that fails. Not
  // Now, Enter and Escape leave the file as it is.
  static void OfferToPutBack(const PhraseFileLocation& location);
  // The question of OfferToPutBack about the copy at `copy`: true for Put Back.
  static bool AskToPutBack(const char* copy);
  // Once, after the start-up Load from `location.loadPath`: when Save is to write another
  // file (the user's own copy), makes what stands there now the file remembered, so that only
  // a copy that another program makes meanwhile is a change to ask about; then tells when the
  // file could not be read, or not to its end.
  static void AfterLoad(CPhraseTable& table, const PhraseFileLocation& location);
  // Asks each question that applies to a Save of `table` to `location.savePath`, in turn.
  // A file that another program changed is asked about alone: Merge, Overwrite (kSave) or
  // Cancel, which Enter and Escape choose. Otherwise kSave when every question was answered
  // OK. With kSave, `replaceable` is the file that the Save may replace: the one remembered,
  // or the changed one that the user chose to overwrite. The question about lines that are
  // no entries is asked once in a run: after an OK it is not asked again, even when that Save
  // failed.
  SaveAnswer ConfirmSave(const CPhraseTable& table, const PhraseFileLocation& location,
                         FileIdentity* replaceable);
  // Before a Save of `table` as merged from the file now on disk: what that file holds that
  // the table lacks (a part never read, lines that are no entries); true when answered OK.
  bool ConfirmMergedSave(const CPhraseTable& table, const PhraseFileLocation& location);
  // Which side wins for the `count` comps, the first of them `firstComp`, that another
  // program changed otherwise than the editor; Enter and Escape cancel the merge.
  static ConflictAnswer AskConflicts(size_t count, const std::string& firstComp);
  // Tells why the last Save of `table` failed, and where the old contents are when they could
  // not be put back.
  static void TellSaveFailure(const CPhraseTable& table);
  // Tells that the directory the file belongs in could not be made.
  static void TellDirectoryNotMade();

 private:
  // The questions about what the file at `savePath` holds that a Save of `table` loses; true
  // when each was answered OK.
  bool ConfirmLosses(const CPhraseTable& table, const std::string& savePath);

  bool m_skippedLinesAccepted = false;
  // Asked before a Save, until a Save over the file is answered OK.
  bool m_fileInUtf16 = false;
};
