#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/commands.h"
#include "cli/file_text.h"
#include "cli/formats/phrase_formats.h"
#include "cli/table_merge.h"

namespace cli {

// One imported file into a TableMerge: its encoding decided as Load decides a phrase file's
// (or taken from --input-encoding), its records read in their format and each offered as an
// entry in the encoding of the phrase file, or told as left out with the reason. Of the
// records for one comp, the first that the table takes is the one that counts.
class RecordImport {
 public:
  // `input` names the file in messages, `inputNumber` tells it from the other files of the
  // same merge; `fileText` is the phrase file's.
  RecordImport(const ImportOptions& options, const std::string& input, int32_t inputNumber,
               const FileText& fileText, TableMerge& merge);

  void Run(std::string_view bytes);

 private:
  void Take(const ImportRecord& record);
  // The record's comp, made one the table can take where the options say how (then it lies in
  // m_comp until the next record); none, with the reason told, when it cannot be.
  std::optional<std::string_view> SettledComp(const ImportRecord& record);
  // "FILE:LINE", or "FILE, record N" in a file of one line.
  std::string Source(int64_t line) const;
  void AppendSource(std::string* source, int64_t line) const;

  const ImportOptions& m_options;
  const std::string& m_input;
  int32_t m_inputNumber;
  const FileText& m_fileText;
  TableMerge& m_merge;
  int64_t m_joinedCodes = 0;
  bool m_placesAreRecordNumbers = false;
  std::string m_comp;
  std::string m_source;
  std::string m_phrase;
  std::string m_refusal;
};

}  // namespace cli
