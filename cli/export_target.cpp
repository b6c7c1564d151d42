/*
 * Takes exported text to its destination by one of two routes, told apart by m_stream: null means
 * that a CFileReplacement receives the text and Commit puts it in place, anything else is an open
 * stream that is flushed at the end. On both routes the text passes through m_sink, which has to
 * go before its destination is committed, flushed or closed. Failures are told through ReportError
 * and come back as false.
 */
#include "cli/export_target.h"

#include "cli/file_problem_text.h"

namespace cli {

namespace {

// Text as the new contents of a file that a CFileReplacement puts in place.
class ReplacementSink : public TextSink {
 public:
  explicit ReplacementSink(CDescriptorWriter& writer) : m_writer(writer) {}
  // A failed write sticks in the writer, and Commit then fails.
  void Put(std::string_view text) override { m_writer.Write(text.data(), text.size()); }

 private:
  CDescriptorWriter& m_writer;
};

}  // namespace

ExportTarget::~ExportTarget() {
  // The sink may still hold text for the stream, so it goes while the stream is open.
  m_sink.reset();
  if (m_ownsStream) std::fclose(m_stream);
}

bool ExportTarget::IsPhraseFile(const FileIdentity& identity,
                                const std::vector<std::string>& phraseFiles) const {
  for (const std::string& phraseFile : phraseFiles) {
    const FileIdentity phrase = FileIdentity::OfPath(phraseFile.c_str());
    // An inode number is unique only within its device, so both must match; a phrase file that
    // does not exist matches nothing.
    if (phrase.exists && phrase.device == identity.device && phrase.inode == identity.inode) {
      ReportError(m_streams, m_path, "is the phrase file; export writes its entries elsewhere");
      return true;
    }
  }
  return false;
}

bool ExportTarget::BeginReplacement() {
  if (!m_replacement.Begin(m_path.c_str())) {
    ReportError(m_streams, m_path,
                "cannot be written (" + FileFailureText(m_replacement.Failure()) + ")");
    return false;
  }
  m_sink = std::make_unique<ReplacementSink>(m_replacement.Writer());
  return true;
}

bool ExportTarget::Finish() {
  m_sink.reset();  // writes what it holds
  if (m_stream == nullptr) {
    if (m_replacement.Commit()) return true;
    const std::string keptCopy = m_replacement.KeptCopyPath();
    const std::string reason = FileFailureText(m_replacement.Failure());
    ReportError(m_streams, m_path,
                keptCopy.empty()
                    ? "cannot be written (" + reason + "); it is as it was"
                    : "cannot be written (" + reason + "); its old contents are in " + keptCopy);
    return false;
  }
  // fflush tells only of the bytes still buffered; ferror remembers a write that failed earlier.
  if (std::fflush(m_stream) == 0 && !std::ferror(m_stream)) return true;
  ReportError(m_streams, m_path, "cannot be written: not all of the entries arrived");
  return false;
}

}  // namespace cli
