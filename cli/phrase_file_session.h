#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cli/file_text.h"
#include "cli/tool_streams.h"
#include "location/phrase_file_location.h"
#include "phrases/encoding_detector.h"
#include "phrases/phrase_table.h"

namespace cli {

// For a program that exits right after its command: from now on, the table of every session
// stays until the process ends instead of being freed entry by entry, which costs as much as a
// good part of its Load. The tables stay reachable, so nothing counts as lost.
void KeepTablesUntilExit();

// The phrase file one command works on and the table loaded from it: the file given with
// --file, or the one the editor reads and writes.
class PhraseFileSession {
 public:
  enum class Missing { kIsError, kIsEmpty };

  // `filePath` empty: the editor's file, by the same rule the editor finds it. `encoding`
  // as --encoding gives it: "auto" decides from the file; kUtf16Option reads a file in UTF-16
  // as UTF-8 text, which no other encoding reads.
  PhraseFileSession(const std::string& filePath, const std::string& encoding,
                    const ToolStreams& streams);
  ~PhraseFileSession();
  PhraseFileSession(const PhraseFileSession&) = delete;
  PhraseFileSession& operator=(const PhraseFileSession&) = delete;

  const std::string& LoadPath() const { return m_location.loadPath; }
  const std::string& SavePath() const { return m_location.savePath; }

  // Whether the editor's file is meant, which is missing until the first Save makes it.
  bool IsEditorsFile() const { return m_isEditorsFile; }

  // Loads the table and settles the file's encoding. A missing file is an empty table for
  // kIsEmpty and for the editor's file (the first Save makes it) and an error for a file given
  // with kIsError. False, with the error told, when the file cannot be read, a file in UTF-16
  // among them unless it was asked for.
  bool Open(Missing missing);
  CPhraseTable& Table() { return *m_table; }
  // The file's texts against UTF-8; after a successful Open. Only the table's phrases go to
  // its ToUtf8.
  const FileText& Text() const { return *m_text; }
  // What the file's bytes told of its encoding; nullopt when the encoding was named.
  const std::optional<EncodingDecision>& Decision() const { return m_decision; }

  // Writes the table with its Save, or `replacement` in its place. Where the editor would ask
  // before saving over the file it read, the save is refused with the reason told, unless
  // `force`. Returns the exit status: success, a refusal (kExitProblemFound) or a failure to
  // write (kExitFailure, the file on disk unchanged).
  int Save(bool force, CPhraseTable* replacement = nullptr);

 private:
  // Why the editor would ask before this save, or empty when it would not.
  std::string ReasonToAsk();
  // Tells that the save is refused for `reason`; returns kExitProblemFound.
  int RefuseSave(const std::string& reason);
  // Loads the file, in UTF-16 of `order`, as the UTF-8 text it holds. False, with the error
  // told, when it holds no such text.
  bool LoadUtf16(Utf16ByteOrder order);

  bool m_isEditorsFile;
  PhraseFileLocation m_location;
  std::optional<TextEncoding> m_encoding;
  bool m_readsUtf16;
  std::optional<EncodingDecision> m_decision;
  ToolStreams m_streams;
  std::unique_ptr<CPhraseTable> m_table = std::make_unique<CPhraseTable>();
  std::unique_ptr<FileText> m_text;
};

}  // namespace cli
