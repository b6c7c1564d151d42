#include "cli/commands.h"
#include "cli/entry_export.h"
#include "cli/exit_status.h"
#include "cli/export_install.h"
#include "cli/phrase_file_session.h"

namespace cli {

int RunExport(const CommonOptions& common, const ExportOptions& options,
              const ToolStreams& streams) {
  PhraseFileSession session(common.file, common.encoding, streams);
  if (!session.Open(PhraseFileSession::Missing::kIsError)) return kExitFailure;
  if (options.install) return InstallExport(session, options.format, streams);
  int64_t leftOut = 0;
  if (options.output.empty() || options.output == "-") {
    StreamSink toOutput(streams.out);
    leftOut = ExportEntries(session, options.format, toOutput, streams);
  } else {
    if (!ExportToFile(session, options.format, options.output, "", &leftOut, streams)) {
      return kExitFailure;
    }
    const int64_t written = session.Table().m_count - leftOut;
    WriteText(streams.out, options.output + ": " + std::to_string(written) +
                               (written == 1 ? " entry" : " entries") + " written, " +
                               std::to_string(leftOut) + " left out\n");
  }
  return leftOut > 0 ? kExitProblemFound : kExitSuccess;
}

}  // namespace cli
