/*
 * Carries out the export command on an opened phrase file. With the install option InstallExport
 * does all the work and the output option is not looked at; otherwise the entries go to an
 * ExportTarget, which must be finished before success is reported.
 */
#include "cli/commands.h"
#include "cli/entry_export.h"
#include "cli/exit_status.h"
#include "cli/export_install.h"
#include "cli/export_target.h"
#include "cli/phrase_file_session.h"

namespace cli {

int RunExport(const CommonOptions& common, const ExportOptions& options,
              const ToolStreams& streams) {
  PhraseFileSession session(common.file, common.encoding, streams);
  if (!session.Open(PhraseFileSession::Missing::kIsError)) return kExitFailure;
  if (options.install) return InstallExport(session, options.format, streams);
  ExportTarget target;
  // Gets both paths of the phrase file so that the export cannot be written over it.
  if (!target.Open(options.output, {session.LoadPath(), session.SavePath()}, streams)) {
    return kExitFailure;
  }
  const int64_t leftOut = ExportEntries(session, options.format, target.Sink(), streams);
  if (!target.Finish()) return kExitFailure;
  // On standard output the summary would become part of the entries.
  if (!target.IsStandardOutput()) {
    // With 10 entries and 2 left out this tells 8 written, and the exit status is 1.
    const int64_t written = session.Table().m_count - leftOut;
    WriteText(streams.out, options.output + ": " + std::to_string(written) +
                               (written == 1 ? " entry" : " entries") + " written, " +
                               std::to_string(leftOut) + " left out\n");
  }
  return leftOut > 0 ? kExitProblemFound : kExitSuccess;
}

}  // namespace cli
