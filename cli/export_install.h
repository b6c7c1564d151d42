#pragma once

#include "cli/formats/phrase_formats.h"
#include "cli/phrase_file_session.h"
#include "cli/tool_streams.h"

namespace cli {

// export --install: writes the entries where the input method reads them, into files of our
// own only, and gets them used: fcitx5 is asked over D-Bus to reload its quick phrases, Rime is
// to be deployed again (which it says). Returns the exit status.
int InstallExport(PhraseFileSession& session, PhraseFormat format, const ToolStreams& streams);

}  // namespace cli
