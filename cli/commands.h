#pragma once

#include <string>
#include <vector>

#include "cli/formats/phrase_formats.h"
#include "cli/tool_streams.h"

namespace cli {

// What every command takes.
struct CommonOptions {
  std::string file;               // empty: the editor's phrase file
  std::string encoding = "auto";  // or utf-8, gb18030, big5
  bool force = false;
};

// Each command returns its exit status (cli/exit_status.h) and tells what it did on `streams`.
int RunCheck(const CommonOptions& common, const std::vector<std::string>& files,
             const ToolStreams& streams);

struct ListOptions {
  std::string prefix;
  std::string grep;
  std::string format = "text";
};
int RunList(const CommonOptions& common, const ListOptions& options, const ToolStreams& streams);

int RunGet(const CommonOptions& common, const std::string& comp, const ToolStreams& streams);
int RunAdd(const CommonOptions& common, const std::string& comp, const std::string& phrase,
           bool replace, const ToolStreams& streams);
int RunSet(const CommonOptions& common, const std::string& comp, const std::string& phrase,
           const ToolStreams& streams);
int RunDel(const CommonOptions& common, const std::string& comp, const ToolStreams& streams);

struct MergeOptions {
  std::vector<std::string> sources;
  bool preferTheirs = false;
  // Also the conflict copies a file synchroniser left beside the phrase file.
  bool conflictCopies = false;
};
int RunMerge(const CommonOptions& common, const MergeOptions& options, const ToolStreams& streams);

// Three versions of one phrase file: their changes since the base are put into ours, which is
// saved; a comp both changed otherwise keeps ours and is a conflict.
struct Merge3Options {
  std::string base;
  std::string ours;
  std::string theirs;
};
int RunMerge3(const CommonOptions& common, const Merge3Options& options,
              const ToolStreams& streams);

struct ExportOptions {
  PhraseFormat format = PhraseFormat::kFcitx5;
  std::string output;    // empty or "-": standard output
  bool install = false;  // into the input method's own directories
};
int RunExport(const CommonOptions& common, const ExportOptions& options,
              const ToolStreams& streams);

// Rewrites the phrase file in the encoding `target` names, from the one `source` names (as
// --from gives it, empty: as --encoding says). A file whose bytes leave its encoding ambiguous
// is converted only from a named one.
int RunConvert(const CommonOptions& common, const std::string& source, const std::string& target,
               const ToolStreams& streams);

// Puts back the phrase file's contents from before a Save that did not finish, from the copy
// that Save left.
int RunRestore(const CommonOptions& common, const ToolStreams& streams);

struct ImportOptions {
  PhraseFormat format = PhraseFormat::kFcitx5;
  std::vector<std::string> inputs;
  bool preferTheirs = false;
  bool lowercase = false;
  std::string inputEncoding = "auto";  // or utf-8, gb18030, big5
  HeaderRow header = HeaderRow::kGuess;
  bool joinSyllables = false;  // rime codes "bo hua" taken as "bohua"
};
int RunImport(const CommonOptions& common, const ImportOptions& options,
              const ToolStreams& streams);

}  // namespace cli
