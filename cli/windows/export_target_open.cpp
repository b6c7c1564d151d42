#include <cstdio>

#include "cli/export_target.h"
#include "cli/output_sink.h"

namespace cli {

// Standard output ("-" or nothing) is written as a stream; any other path is a file that is
// replaced once all of it is written. A device name (NUL, CON) is no file to replace, and the
// replacement refuses it.
bool ExportTarget::Open(const std::string& path, const std::vector<std::string>& phraseFiles,
                        const ToolStreams& streams) {
  m_path = path.empty() ? "-" : path;
  m_streams = streams;
  if (m_path == "-") {
    m_stream = m_streams.out;
    m_sink = MakeOutputSink(m_stream);
    return true;
  }
  const FileIdentity identity = FileIdentity::OfPath(m_path.c_str());
  if (identity.exists && IsPhraseFile(identity, phraseFiles)) return false;
  return BeginReplacement();
}

}  // namespace cli
