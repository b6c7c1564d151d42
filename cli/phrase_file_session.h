#pragma once

#include <string>

#include "cli/tool_streams.h"
#include "phrases/phrase_table.h"
#include "ui/phrase_file_location.h"

namespace cli {

// The phrase file one command works on and the table loaded from it: the file given with
// --file, or the one the editor reads and writes.
class PhraseFileSession {
 public:
  enum class Missing { kIsError, kIsEmpty };

  // `filePath` empty: the editor's file, by the same rule the editor finds it.
  PhraseFileSession(const std::string& filePath, const ToolStreams& streams);

  const std::string& LoadPath() const { return m_location.loadPath; }
  const std::string& SavePath() const { return m_location.savePath; }

  // Loads the table. A missing file is an empty table for kIsEmpty (the first Save makes it)
  // and an error for kIsError. False, with the error told, when the file cannot be read.
  bool Open(Missing missing);
  CPhraseTable& Table() { return m_table; }

  // Writes the table with its Save. Where the editor would ask before saving, the save is
  // refused with the reason told, unless `force`. Returns the exit status: success, a refusal
  // (kExitProblemFound) or a failure to write (kExitFailure, the file on disk unchanged).
  int Save(bool force);

 private:
  PhraseFileLocation m_location;
  ToolStreams m_streams;
  CPhraseTable m_table;
};

}  // namespace cli
