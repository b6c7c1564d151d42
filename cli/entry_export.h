#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/file_text.h"
#include "cli/formats/phrase_formats.h"
#include "cli/tool_streams.h"
#include "phrases/phrase_table.h"

namespace cli {

// Writes entries of `table` with `writer`, their texts in UTF-8: those at `indexes`, or all
// when it is null. An entry the format cannot carry unchanged is left out and told on the
// error stream under `path`. Returns how many were left out.
int64_t WriteEntries(CPhraseTable& table, const std::vector<int32_t>* indexes, PhraseWriter& writer,
                     const FileText& text, const std::string& path, const ToolStreams& streams);

}  // namespace cli
