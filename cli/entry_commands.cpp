// get, add, set and del: one entry by its comp, with the table's rules and result codes.
#include "cli/commands.h"
#include "cli/display_text.h"
#include "cli/exit_status.h"
#include "cli/phrase_file_session.h"
#include "cli/table_entries.h"

namespace cli {

namespace {

// A comp and a phrase typed on the command line, in UTF-8.
std::string EntryLine(const std::string& comp, std::string_view phrase) {
  // Shows both in full, unlike Quoted, which cuts at kShownLineCharacters.
  return DisplayText(comp) + " = " + DisplayText(phrase);
}

std::string Quoted(std::string_view text) {
  return InQuotes(DisplayText(text, kShownLineCharacters));
}

// A phrase of the file, in the file's encoding.
std::string QuotedPhrase(PhraseFileSession& session, std::string_view phrase) {
  // Goes through the session's text because the bytes are in the file's encoding; DisplayText
  // expects UTF-8 and would show other bytes as escapes.
  return InQuotes(session.Text().ForPeople(phrase, kShownLineCharacters));
}

// The typed phrase in the file's encoding; false, with the reason told, when it has no form
// there.
bool InFileEncoding(PhraseFileSession& session, const std::string& phrase, std::string* bytes,
                    const ToolStreams& streams) {
  std::string refusal;
  if (session.Text().FromUtf8(phrase, bytes, &refusal)) return true;
  ReportError(streams, session.LoadPath(), refusal);
  return false;
}

// Reports a comp or phrase the table refused; bad usage, so nothing is saved.
int Refused(PhraseFileSession& session, int32_t result, const std::string& comp,
            const std::string& phrase, const ToolStreams& streams) {
  ReportError(streams, session.LoadPath(), RefusalInWords(result, comp, phrase));
  return kExitFailure;
}

int NotThere(PhraseFileSession& session, const std::string& comp, const ToolStreams& streams) {
  ReportError(streams, session.LoadPath(), "no entry has the comp " + Quoted(comp));
  return kExitProblemFound;
}

// Saves the change and then tells it.
int SaveAndTell(PhraseFileSession& session, bool force, const std::string& change,
                const ToolStreams& streams) {
  // The change is told only after the save, so standard output never announces one that failed to
  // reach the file. The save's status is handed on as it is.
  const int status = session.Save(force);
  if (status == kExitSuccess) WriteText(streams.out, change + "\n");
  return status;
}

}  // namespace

int RunGet(const CommonOptions& common, const std::string& comp, const ToolStreams& streams) {
  PhraseFileSession session(common.file, common.encoding, streams);
  if (!session.Open(PhraseFileSession::Missing::kIsError)) return kExitFailure;
  CPhraseTable& table = session.Table();
  // Checked before the search, so that a malformed comp ends as bad usage (2) and only a
  // well-formed one can end as not there (1).
  if (comp.empty() || !CPhraseTable::IsValidComp(comp.c_str())) {
    return Refused(session, CPhraseTable::kBadComp, comp, "", streams);
  }
  const int32_t index = table.Find(comp.c_str());
  if (index < 0) return NotThere(session, comp, streams);
  WriteText(streams.out, session.Text().ForPeople(PhraseOf(*table.GetAt(index))) + "\n");
  return kExitSuccess;
}

int RunAdd(const CommonOptions& common, const std::string& comp, const std::string& typed,
           bool replace, const ToolStreams& streams) {
  PhraseFileSession session(common.file, common.encoding, streams);
  // A file that does not exist counts as an empty table here, whereas get, set and del treat it as
  // an error.
  if (!session.Open(PhraseFileSession::Missing::kIsEmpty)) return kExitFailure;
  CPhraseTable& table = session.Table();
  std::string phrase;
  // The table holds phrases in the file's encoding, so the typed UTF-8 is converted before the
  // table sees it. The messages about success still use `typed`, which needs no way back.
  if (!InFileEncoding(session, typed, &phrase, streams)) return kExitFailure;
  // The table takes an empty comp, which the editor never adds.
  if (comp.empty()) return Refused(session, CPhraseTable::kBadComp, comp, phrase, streams);
  const int32_t result = table.Add(comp.c_str(), phrase.c_str());
  if (result >= 0)
    return SaveAndTell(session, common.force, "added " + EntryLine(comp, typed), streams);
  // From Add, kNotFound means that the comp is there already; the other negative results are
  // refusals. The Find below relies on this and uses its index unchecked.
  if (result != CPhraseTable::kNotFound) return Refused(session, result, comp, phrase, streams);
  // Copied before Modify changes the entry, since the closing message still tells what the phrase
  // was.
  const std::string old(PhraseOf(*table.GetAt(table.Find(comp.c_str()))));
  // Without --replace the table is left alone and nothing is saved; the exit status is 1, as the
  // command was well formed but met a conflict.
  if (!replace) {
    ReportError(streams, session.LoadPath(),
                "the comp " + Quoted(comp) + " is there already, with the phrase " +
                    QuotedPhrase(session, old) + "; add --replace replaces it");
    return kExitProblemFound;
  }
  // The new phrase can still be refused here, and then the function returns before the save, so
  // the file keeps the old one.
  const int32_t modified = table.Modify(comp.c_str(), phrase.c_str());
  if (modified < 0) return Refused(session, modified, comp, phrase, streams);
  return SaveAndTell(
      session, common.force,
      "replaced " + EntryLine(comp, typed) + " (was " + QuotedPhrase(session, old) + ")", streams);
}

int RunSet(const CommonOptions& common, const std::string& comp, const std::string& typed,
           const ToolStreams& streams) {
  PhraseFileSession session(common.file, common.encoding, streams);
  if (!session.Open(PhraseFileSession::Missing::kIsError)) return kExitFailure;
  CPhraseTable& table = session.Table();
  std::string phrase;
  if (!InFileEncoding(session, typed, &phrase, streams)) return kExitFailure;
  const int32_t index = table.Find(comp.c_str());
  // Has to be read before Modify overwrites it. A comp that is not found leaves it empty, which
  // does no harm: Modify then reports the failure and `old` is not shown.
  const std::string old = index >= 0 ? std::string(PhraseOf(*table.GetAt(index))) : "";
  const int32_t result = table.Modify(comp.c_str(), phrase.c_str());
  // Told apart from the other negative results because the exit status differs: 1 for a comp that
  // is not there, 2 for a comp or phrase the table refused.
  if (result == CPhraseTable::kNotFound) return NotThere(session, comp, streams);
  if (result < 0) return Refused(session, result, comp, phrase, streams);
  return SaveAndTell(session, common.force,
                     "set " + EntryLine(comp, typed) + " (was " + QuotedPhrase(session, old) + ")",
                     streams);
}

int RunDel(const CommonOptions& common, const std::string& comp, const ToolStreams& streams) {
  PhraseFileSession session(common.file, common.encoding, streams);
  if (!session.Open(PhraseFileSession::Missing::kIsError)) return kExitFailure;
  CPhraseTable& table = session.Table();
  const int32_t index = IndexOfComp(table, comp);
  // Copied while the entry still exists, for the message after Remove. The index serves only this
  // copy; whether the comp was there is decided by Remove's result.
  const std::string old = index >= 0 ? std::string(PhraseOf(*table.GetAt(index))) : "";
  if (table.Remove(comp.c_str()) < 0) return NotThere(session, comp, streams);
  return SaveAndTell(session, common.force,
                     "deleted " + DisplayText(comp) + " = " + session.Text().ForPeople(old),
                     streams);
}

}  // namespace cli
