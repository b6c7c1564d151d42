/*
 * Puts an export where fcitx5 or Rime reads it. InstallExport chooses by format, and both ways end
 * in InstallInto, which checks the place, makes the directory, writes the file and reports. The
 * file begins with kInstalledFileMark, and a later install replaces only a file that begins so;
 * mark and check must therefore change together.
 */
#include "cli/export_install.h"

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cli/entry_export.h"
#include "cli/exit_status.h"
#include "cli/fcitx5_reload.h"
#include "cli/file_bytes.h"
#include "location/phrase_file_location.h"

namespace cli {

namespace {

// Whether --install may write `path`: nothing is there, or a file it wrote before. A file it
// cannot read is no file of ours.
bool MayReplace(const std::string& path) {
  bool missing = false;
  std::string error;
  if (!CanReadFile(path, &missing, &error)) return missing;
  std::string bytes;
  // The line end is compared too, so a first line that merely begins with the mark does not count.
  return ReadFileBytes(path, &bytes, &error) &&
         bytes.starts_with(std::string(kInstalledFileMark) + "\n");
}

bool IsDirectory(const std::string& path) {
  // stat follows symbolic links, so a link to a directory counts as one.
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string Entries(int64_t count) {
  return std::to_string(count) + (count == 1 ? " entry" : " entries");
}

// Writes the export to `path` and tells what became of it, with what `afterWriting` (run
// once the file is in place) adds; the exit status.
int InstallInto(PhraseFileSession& session, PhraseFormat format, const std::string& path,
                const std::function<std::string()>& afterWriting, const ToolStreams& streams) {
  // Comes before the directory is made, so that a refusal leaves the disk untouched.
  if (!MayReplace(path)) {
    ReportError(streams, path,
                "is no file of tarnel-phrases (its first line is not " +
                    std::string(kInstalledFileMark) + "); left as it is, nothing written");
    return kExitProblemFound;
  }
  if (!PrepareSaveDirectory(path)) {
    ReportError(streams, path, "cannot make the directory it belongs in");
    return kExitFailure;
  }
  int64_t leftOut = 0;
  if (!ExportToFile(session, format, path, std::string(kInstalledFileMark) + "\n", &leftOut,
                    streams))
    return kExitFailure;
  // `afterWriting` runs while this message is put together, after ExportToFile has succeeded, so a
  // reload finds the new file.
  WriteText(streams.out, path + ": " + Entries(session.Table().m_count - leftOut) + " installed, " +
                             std::to_string(leftOut) + " left out" + afterWriting() + "\n");
  return leftOut > 0 ? kExitProblemFound : kExitSuccess;
}

int InstallForFcitx5(PhraseFileSession& session, const ToolStreams& streams) {
  const std::string dataDirectory = UserDataDirectory();
  if (dataDirectory.empty()) {
    ReportError(streams, "--install", "there is no home directory to install into");
    return kExitFailure;
  }
  const std::string path = JoinPath(dataDirectory, "fcitx5/data/quickphrase.d/tarnel-phrases.mb");
  return InstallInto(
      session, PhraseFormat::kFcitx5, path,
      [] {
        std::string why;
        // A failed reload changes only the message, not the exit status, because the file is in
        // place either way.
        return ReloadFcitx5QuickPhrases(&why)
                   ? "; fcitx5 reloaded its quick phrases"
                   : "; " + why + ", so fcitx5 reads them when it starts";
      },
      streams);
}

int InstallForRime(PhraseFileSession& session, const ToolStreams& streams) {
  // Where fcitx5-rime and ibus-rime keep the user's Rime data.
  const std::vector<std::string> candidates = {
      JoinPath(UserDataDirectory(), "fcitx5/rime"),
      JoinPath(UserConfigDirectory(), "ibus/rime"),
  };
  int status = kExitSuccess;
  bool found = false;
  for (const std::string& directory : candidates) {
    // Only directories that exist are served; installing does not set up Rime for a user who has
    // none.
    if (!IsDirectory(directory)) continue;
    found = true;
    const int written = InstallInto(
        session, PhraseFormat::kRime, JoinPath(directory, "custom_phrase.txt"),
        [] { return std::string(); }, streams);
    // Keeps the worst result: 1 from the first directory and 0 from the second give 1. A failure
    // in one does not keep the other from being tried.
    status = std::max(status, written);
  }
  if (!found) {
    ReportError(streams, "--install",
                "found no Rime user directory (" + candidates[0] + " for fcitx5-rime, " +
                    candidates[1] + " for ibus-rime); nothing written");
    return kExitProblemFound;
  }
  WriteText(streams.out,
            "Rime uses the phrases once deployed again: choose Deploy in its menu, or restart "
            "the input method.\n");
  return status;
}

}  // namespace

int InstallExport(PhraseFileSession& session, PhraseFormat format, const ToolStreams& streams) {
  if (format == PhraseFormat::kFcitx5) return InstallForFcitx5(session, streams);
  if (format == PhraseFormat::kRime) return InstallForRime(session, streams);
  ReportError(streams, "--install", "installs fcitx5 and rime exports only");
  return kExitFailure;
}

}  // namespace cli
