/*
 * Checks phrase files and prints what it finds, changing none of them. RunCheck settles which
 * paths to look at, then for each one reports copies left by unfinished saves and passes the file
 * to CheckFile. That reads the bytes, turns UTF-16 away, settles the encoding, has CheckPhraseFile
 * gather a report and prints it through PrintReport: the findings first, then one line on the
 * file's form and one with its counts. The exit status is the highest that any step gave, so a
 * later file without problems does not hide an earlier one's.
 */
#include <algorithm>

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/file_bytes.h"
#include "cli/file_check.h"
#include "cli/file_text.h"
#include "cli/phrase_file_session.h"
#include "cli/unfinished_save_text.h"
#include "cli/utf8_check.h"
#include "phrases/encoding_detector.h"

namespace cli {

namespace {

// Only exactly 1 takes the singular: 1 gives "1 line", 0 gives "0 lines".
std::string Count(int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// `decision` is empty when the user named the encoding, and DecisionText is given it in that state
// too.
std::string FormOf(const FileCheckReport& report, const FileText& text,
                   const std::optional<EncodingDecision>& decision) {
  std::string form = std::string(text.EncodingName()) + " (" + DecisionText(decision) + "), ";
  form += report.byteOrderMark ? "a byte-order mark, " : "no byte-order mark, ";
  // Both kinds must be present for the ends to count as mixed: 3 CR LF and 1 LF give "mixed line
  // ends (3 CR LF, 1 LF)". A file without a single line end falls through to the last branch.
  if (report.crLfEnds > 0 && report.lfEnds > 0) {
    form += "mixed line ends (" + std::to_string(report.crLfEnds) + " CR LF, " +
            std::to_string(report.lfEnds) + " LF)";
  } else if (report.crLfEnds > 0) {
    form += "CR LF line ends";
  } else if (report.lfEnds > 0) {
    form += "LF line ends";
  } else {
    form += "no line ends";
  }
  if (report.firstOutOfOrderLine == 0) return form + ", in comp order";
  return form + ", not in comp order (line " + std::to_string(report.firstOutOfOrderLine) +
         " sorts before the entry above it)";
}

// Lines, entries and left-out lines are told even when they are 0, while the counts of unreachable
// entries and undecodable phrases appear only when there are some. With 5 lines, 4 entries and 1
// dropped line the summary reads "5 lines, 4 entries, 1 line the editor leaves out".
std::string SummaryOf(const FileCheckReport& report, const FileText& text) {
  std::string summary = Count(report.lines, "line", "lines") + ", " +
                        Count(report.entries, "entry", "entries") + ", ";
  summary += report.droppedLines == 0
                 ? "no line the editor leaves out"
                 : Count(report.droppedLines, "line", "lines") + " the editor leaves out";
  if (report.unreachableEntries > 0) {
    summary +=
        ", " + Count(report.unreachableEntries, "entry", "entries") + " the editor cannot select";
  }
  if (report.undecodablePhrases > 0) {
    summary += ", " + Count(report.undecodablePhrases, "phrase", "phrases") + " not valid " +
               text.EncodingName();
  }
  return summary;
}

void PrintReport(const std::string& path, const FileCheckReport& report, const FileText& text,
                 const std::optional<EncodingDecision>& decision, FILE* out) {
  const std::string prefix = path + ":";
  for (const CheckFinding& finding : report.findings) {
    // A detail is printed indented and without a path and line number, so it reads as belonging to
    // the finding above it; the order of the findings therefore has to be kept.
    if (finding.detail) {
      WriteText(out, "  ");
    } else {
      WriteText(out, prefix + std::to_string(finding.line) + ": ");
    }
    WriteText(out, finding.message);
    WriteText(out, "\n");
  }
  WriteText(out, prefix + " " + FormOf(report, text, decision) + "\n");
  WriteText(out, prefix + " " + SummaryOf(report, text) + "\n");
}

int CheckFile(const std::string& path, const std::string& encoding, const ToolStreams& streams) {
  std::string bytes;
  std::string error;
  if (!ReadFileBytes(path, &bytes, &error)) {
    ReportError(streams, path, error);
    return kExitFailure;
  }
  // The head, as every other command looks at it: counting NULs over the whole file would cost
  // more than the rest of the check.
  if (const std::optional<Utf16ByteOrder> order =
          DetectUtf16(std::string_view(bytes).substr(0, kUtf16HeadBytes))) {
    WriteText(streams.out, path + ": in " + Utf16EncodingName(*order) +
                               ", which the editor cannot read; tarnel-phrases convert --from "
                               "utf-16 --to utf-8 converts it\n");
    return kExitProblemFound;
  }
  // An encoding the user named wins, and detection is then not run at all. `decision` is thus set
  // exactly when `named` is empty, which is what makes the dereference below valid.
  const std::optional<TextEncoding> named = EncodingOfOption(encoding);
  std::optional<EncodingDecision> decision;
  if (!named) decision = DetectEncoding(bytes, LocaleEncoding(), IsValidLongUtf8(bytes));
  const FileText text(named ? *named : decision->encoding);
  // The decision has looked at every line already.
  const bool linesDecode =
      decision && decision->encoding == TextEncoding::kUtf8 && decision->everyLineDecodes;
  const FileCheckReport report = CheckPhraseFile(bytes, text, linesDecode);
  PrintReport(path, report, text, decision, streams.out);
  // Phrases that are no text are damage as much as lines that Load leaves out.
  return report.droppedLines > 0 || report.undecodablePhrases > 0 ? kExitProblemFound
                                                                  : kExitSuccess;
}

// Tells each copy that a Save of the file at `path` left when it did not finish.
int CheckUnfinishedSaves(const std::string& path, const ToolStreams& streams) {
  // One copy is enough for a problem status, whatever the file's own lines hold.
  const std::vector<UnfinishedSaveCopy> copies = FindUnfinishedSaveCopies(path.c_str());
  for (const UnfinishedSaveCopy& copy : copies) {
    WriteText(streams.out, path + ": " + UnfinishedSaveText(copy) +
                               "; the file may lack entries, and " + kRestoreHint + "\n");
  }
  return copies.empty() ? kExitSuccess : kExitProblemFound;
}

}  // namespace

int RunCheck(const CommonOptions& common, const std::vector<std::string>& files,
             const ToolStreams& streams) {
  std::vector<std::string> paths = files;
  // Paths given as arguments are checked as they stand; the session is needed only to find the
  // file that the common options mean.
  if (paths.empty()) {
    const PhraseFileSession session(common.file, common.encoding, streams);
    // Before the first Save there is nothing to check.
    if (session.IsEditorsFile() && !FileIdentity::OfPath(session.LoadPath().c_str()).exists) {
      WriteText(streams.out,
                session.SavePath() + ": does not exist yet; the first change makes it\n");
      return kExitSuccess;
    }
    paths.push_back(session.LoadPath());
  }
  int status = kExitSuccess;
  for (const std::string& path : paths) {
    // The copies are reported first, so the hint about restoring stands above the findings of a
    // file that may lack entries.
    status = std::max(status, CheckUnfinishedSaves(path, streams));
    status = std::max(status, CheckFile(path, common.encoding, streams));
  }
  return status;
}

}  // namespace cli
