#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/file_text.h"
#include "cli/formats/phrase_formats.h"
#include "cli/phrase_file_session.h"
#include "cli/tool_streams.h"
#include "phrases/phrase_table.h"

namespace cli {

// Writes entries of `table` with `writer`, their texts in UTF-8: those of `selected`, or all
// when it is null. An entry the format cannot carry unchanged is left out and told on the
// error stream under `path`. Returns how many were left out.
int64_t WriteEntries(CPhraseTable& table, const std::vector<const PhraseEntry*>* selected,
                     PhraseWriter& writer, const FileText& text, const std::string& path,
                     const ToolStreams& streams);

// Every entry of the session's table in `format` into `sink`, as export writes them: the
// entries left out and what the format's readers may not take are told on the error stream.
// Returns how many were left out.
int64_t ExportEntries(PhraseFileSession& session, PhraseFormat format, TextSink& sink,
                      const ToolStreams& streams);

// The same into `path`, after `prefix`, as ExportTarget writes there: a regular file replaced
// only once all of it is written, as Save replaces the phrase file, never the phrase file
// itself. False, with the reason told, when it cannot be written; `*leftOut` counts the entries
// left out.
bool ExportToFile(PhraseFileSession& session, PhraseFormat format, const std::string& path,
                  std::string_view prefix, int64_t* leftOut, const ToolStreams& streams);

}  // namespace cli
