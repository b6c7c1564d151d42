#pragma once

#include "location/phrase_file_location.h"
#include "phrases/phrase_table.h"

// What the dialog tells and asks about the phrase file beyond the table: that the start-up
// Load could not read all of it, and, before a Save replaces it, what the file holds that the
// table does not (changes by another program, a part never read, lines that are no entries).
class CSaveQuestions {
 public:
  // Once, after the start-up Load from `location.loadPath`: when Save is to write another
  // file (the user's own copy), makes what stands there now the file remembered, so that only
  // a copy that another program makes meanwhile is a change to ask about; then tells when the
  // file could not be read to its end.
  static void AfterLoad(CPhraseTable& table, const PhraseFileLocation& location);
  // Asks each question that applies to a Save of `table` to `location.savePath`, in turn;
  // true when every one was answered OK. The question about lines that are no entries is
  // asked once in a run: after an OK it is not asked again, even when that Save failed.
  bool ConfirmSave(const CPhraseTable& table, const PhraseFileLocation& location);

 private:
  bool m_skippedLinesAccepted = false;
};
