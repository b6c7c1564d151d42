/*
 * Looks through the arguments for the first information option, prints its answer from the
 * program's resources and turns the outcome into an exit status.
 */
#include "ui/command_line.h"

#include <cstring>

#include "platform/resources.h"
#include "res/resource_ids.h"
#include "res/tarnel_resources.h"

namespace {

constexpr char kProgramName[] = "tarnel-demo";

// 0 once everything reached `out`, 1 when it could not be written (a full disk, a closed
// pipe), which the caller must hear.
int Finish(std::FILE* out, bool written) {
  // fprintf may only fill the stream's buffer, so a full disk can first show at the flush; without
  // it, lost text could still return 0.
  return written && std::fflush(out) == 0 && !std::ferror(out) ? 0 : 1;
}

}  // namespace

std::optional<int> AnswerInformationOption(int argc, char** argv, std::FILE* out) {
  // The first match wins: "--version --help" prints only the version. Unknown arguments before it
  // are passed over.
  for (int index = 1; index < argc; ++index) {
    const char* argument = argv[index];
    if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
      const char* help = platform::FindString(TarnelResources(), kIdsCommandLineHelp);
      return Finish(out, std::fprintf(out, "%s\n", help) >= 0);
    }
    if (std::strcmp(argument, "--version") == 0) {
      const platform::VersionResource& version = TarnelResources().version;
      return Finish(out,
                    std::fprintf(out, "%s (%s) %d.%d.%d.%d\n", kProgramName, version.productName,
                                 version.major, version.minor, version.patch, version.build) >= 0);
    }
  }
  return std::nullopt;
}
