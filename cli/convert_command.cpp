/*
 * Takes a phrase file from one text encoding to another, all or nothing. RunConvert opens the file
 * through a session and stops when the encoding it was read in is in doubt. Each phrase then goes
 * through UTF-8 into the target encoding and into a second table, while the session's own table
 * stays as loaded. Only when no phrase was refused does the session save that second table.
 */
#include <cstdlib>
#include <cstring>

#include "cli/commands.h"
#include "cli/display_text.h"
#include "cli/exit_status.h"
#include "cli/file_text.h"
#include "cli/phrase_file_session.h"
#include "cli/table_entries.h"

namespace cli {

namespace {

// The entry with its phrase in `bytes`, stored at the end of `table` (entries arrive in comp
// order); false when memory ran out.
bool AppendEntry(CPhraseTable& table, const PhraseEntry& from, const std::string& bytes) {
  // The copy brings the comp and the other fields along, but its phrase still points at `from`'s
  // text until the next line gives it a buffer of its own.
  PhraseEntry entry = from;
  entry.phrase = static_cast<char*>(std::malloc(bytes.size() + 1));
  if (entry.phrase == nullptr) return false;
  std::memcpy(entry.phrase, bytes.c_str(), bytes.size() + 1);
  // Fits because RunConvert refuses anything over kMaxPhraseLen first; another caller would have
  // to check the length too.
  entry.phraseLen = static_cast<int16_t>(bytes.size());
  if (table.InsertSorted(entry) >= 0) return true;
  // The table keeps the buffer only when the insert succeeds; after a failure it is still ours to
  // free.
  std::free(entry.phrase);
  return false;
}

}  // namespace

int RunConvert(const CommonOptions& common, const std::string& source, const std::string& target,
               const ToolStreams& streams) {
  const std::string& sourceOption = source.empty() ? common.encoding : source;
  PhraseFileSession session(common.file, sourceOption, streams);
  if (!session.Open(PhraseFileSession::Missing::kIsError)) return kExitFailure;
  // Converting from a wrong reading would make its mistakes the file's text.
  if (session.Decision() && !session.Decision()->IsClearCut()) {
    ReportError(streams, session.LoadPath(),
                "not converted: its encoding is " + DecisionText(session.Decision()) +
                    " (it reads best as " + session.Text().EncodingName() +
                    "); --from names the encoding it is in");
    return kExitProblemFound;
  }
  const bool fromUtf16 = sourceOption == kUtf16Option;
  const FileText& from = session.Text();
  const std::string fromName = fromUtf16 ? "UTF-16" : from.EncodingName();
  const FileText to(EncodingOfOption(target).value_or(TextEncoding::kUtf8));
  // A source given as UTF-16 skips this shortcut, so the file is written anew even when the loaded
  // text is already in the target's encoding.
  if (!fromUtf16 && to.Encoding() == from.Encoding()) {
    WriteText(streams.out,
              session.LoadPath() + ": in " + to.EncodingName() + " already; nothing to change\n");
    return kExitSuccess;
  }
  CPhraseTable& table = session.Table();
  CPhraseTable converted;
  int64_t refused = 0;
  std::string buffer;
  std::string_view text;
  std::string bytes;
  // Goes on after a refusal, so that one run names every phrase that stands in the way.
  for (int32_t index = 0; index < table.m_count; ++index) {
    const PhraseEntry& entry = *table.GetAt(index);
    // Stays empty exactly when the entry was stored. The empty branch below is no gap: FromUtf8
    // has filled in the reason itself.
    std::string reason;
    if (!from.ToUtf8(PhraseOf(entry), &buffer, &text)) {
      reason = std::string("it holds bytes that are no text in ") + from.EncodingName();
    } else if (!to.FromUtf8(text, &bytes, &reason)) {
    } else if (bytes.size() > static_cast<size_t>(CPhraseTable::kMaxPhraseLen)) {
      // Load would leave out a longer line.
      reason = "it would be longer than 1000 bytes (" + std::to_string(bytes.size()) + ")";
    } else if (!AppendEntry(converted, entry, bytes)) {
      reason = "there was no memory left to store it";
    }
    if (reason.empty()) continue;
    ++refused;
    ReportError(streams, session.LoadPath(),
                "the phrase of \"" + DisplayText(CompOf(entry)) + "\", \"" +
                    from.ForPeople(PhraseOf(entry), kShownLineCharacters) +
                    "\", cannot be converted: " + reason);
  }
  if (refused > 0) {
    ReportError(streams, session.LoadPath(),
                "not converted: " + std::to_string(refused) +
                    (refused == 1 ? " phrase has" : " phrases have") + " no form in " +
                    to.EncodingName());
    return kExitProblemFound;
  }
  // Saves `converted` in place of the session's table; the summary follows only once that has
  // succeeded.
  const int status = session.Save(common.force, &converted);
  if (status != kExitSuccess) return status;
  WriteText(streams.out, session.SavePath() + ": " + std::to_string(converted.m_count) +
                             (converted.m_count == 1 ? " entry" : " entries") + " converted from " +
                             fromName + " to " + to.EncodingName() + "\n");
  return kExitSuccess;
}

}  // namespace cli
