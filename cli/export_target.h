#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/formats/phrase_formats.h"
#include "cli/tool_streams.h"
#include "file_replacement.h"  // from phrases/posix/ or phrases/windows/
#include "phrases/file_identity.h"

namespace cli {

// Where export writes. Standard output ("-", /dev/stdout, /proc/self/fd/1), any other stream
// already open (/dev/fd/N, /proc/self/fd/N), and whatever is no regular file (a pipe, a
// device) are written as a stream, into what is open, never replaced: `>> log` appends. A
// regular file is replaced once all of it is written, as Save replaces the phrase file. On
// Windows the streams are standard output ("-"), the devices of the reserved names (NUL, CON,
// COM1 and the others, in any directory) and whatever a path of the device namespace names
// (\\.\pipe\NAME); a console (CON) is shown the text as a terminal is.
class ExportTarget {
 public:
  ExportTarget() = default;
  ~ExportTarget();
  ExportTarget(const ExportTarget&) = delete;
  ExportTarget& operator=(const ExportTarget&) = delete;

  // Gets `path` ready (empty: standard output). False, with the reason told, when it cannot be
  // written, or when it is one of `phraseFiles` (the same file, through any link).
  bool Open(const std::string& path, const std::vector<std::string>& phraseFiles,
            const ToolStreams& streams);
  // Where the text goes, after a successful Open.
  TextSink& Sink() { return *m_sink; }
  // Whether the text goes to standard output, where nothing else may be written.
  bool IsStandardOutput() const { return m_stream == m_streams.out; }
  // Puts all of the text in place. False, with the reason told, when some of it did not arrive.
  bool Finish();

 private:
  // Whether `identity` is that of one of the phrase files; tells so when it is.
  bool IsPhraseFile(const FileIdentity& identity,
                    const std::vector<std::string>& phraseFiles) const;
  // Begins the replacement of the file at m_path; false, with the reason told, when it cannot.
  bool BeginReplacement();
  // On POSIX systems: writes into the stream open as `descriptor`.
  bool OpenStream(int descriptor, const std::vector<std::string>& phraseFiles);

  std::string m_path;
  ToolStreams m_streams{};
  FILE* m_stream = nullptr;  // when written as a stream
  bool m_ownsStream = false;
  std::shared_ptr<void> m_streamOwner;  // on Windows: what writes a console's stream to it
  CFileReplacement m_replacement;       // when replaced
  std::unique_ptr<TextSink> m_sink;
};

}  // namespace cli
