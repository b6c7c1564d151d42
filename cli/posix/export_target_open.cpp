#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string_view>

#include "cli/export_target.h"
#include "cli/file_problem_text.h"
#include "cli/output_sink.h"
#include "phrases/posix/file_status.h"

namespace cli {

namespace {

constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;

// The descriptor that `path` names as already open, or -1 when it names none. The kernel would
// lead such a path to the file behind the descriptor, and replacing that file would take it
// from under whoever opened it (the shell's `>> log`).
int OpenDescriptorNamed(std::string_view path) {
  if (path.empty() || path == "-" || path == "/dev/stdout") return kStandardOutput;
  if (path == "/dev/stderr") return kStandardError;
  for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    if (!path.starts_with(prefix)) continue;
    const std::string_view digits = path.substr(prefix.size());
    int descriptor = -1;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), descriptor);
    if (error == std::errc() && end == digits.data() + digits.size()) return descriptor;
  }
  return -1;
}

}  // namespace

bool ExportTarget::Open(const std::string& path, const std::vector<std::string>& phraseFiles,
                        const ToolStreams& streams) {
  m_path = path.empty() ? "-" : path;
  m_streams = streams;
  const int descriptor = OpenDescriptorNamed(m_path);
  if (descriptor >= 0) return OpenStream(descriptor, phraseFiles);
  struct stat status;
  if (stat(m_path.c_str(), &status) == 0) {
    if (IsPhraseFile(IdentityFromStatus(status), phraseFiles)) return false;
    // A pipe or a device takes what is written to it; there is no file to replace.
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
      const int opened = open(m_path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (opened < 0) {
        ReportError(m_streams, m_path,
                    "cannot be written (" + FileFailureText(FileFailure::OfError(errno)) + ")");
        return false;
      }
      const bool streamOpened = OpenStream(opened, phraseFiles);
      close(opened);
      return streamOpened;
    }
  }
  return BeginReplacement();
}

bool ExportTarget::OpenStream(int descriptor, const std::vector<std::string>& phraseFiles) {
  if (descriptor == kStandardOutput || descriptor == kStandardError) {
    m_stream = descriptor == kStandardOutput ? m_streams.out : m_streams.err;
  } else {
    // A stream of its own on the same open file, so that closing it leaves the caller's open.
    const int copy = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    m_stream = copy >= 0 ? fdopen(copy, "w") : nullptr;
    if (m_stream == nullptr) {
      if (copy >= 0) close(copy);
      ReportError(m_streams, m_path, "cannot be written: it is not open");
      return false;
    }
    m_ownsStream = true;
  }
  struct stat status;
  const int streamDescriptor = fileno(m_stream);
  if (streamDescriptor >= 0 && fstat(streamDescriptor, &status) == 0 &&
      IsPhraseFile(IdentityFromStatus(status), phraseFiles)) {
    return false;
  }
  m_sink = MakeOutputSink(m_stream);
  return true;
}

}  // namespace cli
