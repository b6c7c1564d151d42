// tarnel-phrases on hostile input: check counts exactly the entries Load takes from the same
// bytes, and every format's writer and reader give back the entries the format can carry. The
// readers meet the raw input too.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cli/file_check.h"
#include "cli/file_text.h"
#include "cli/formats/phrase_formats.h"
#include "cli/table_entries.h"
#include "fuzz_support.h"
#include "phrases/phrase_table.h"
#include "phrases/utf8.h"

namespace {

// Gathers the writer's output in memory, so that the whole written file can go to the reader as
// one string.
class StringSink : public cli::TextSink {
 public:
  void Put(std::string_view text) override { bytes.append(text); }
  std::string bytes;
};

// Writes the entries of `table` that `format` can carry, reads the result back, and compares it
// record by record in table order. An entry the writer refuses is left out of both the file and
// the expectation.
void CheckRoundTrip(cli::PhraseFormat format, CPhraseTable& table) {
  StringSink sink;
  std::vector<std::pair<std::string, std::string>> carried;
  {
    // The writer lives in a block of its own: it is finished and destroyed before `sink.bytes` is
    // read, and `sink` outlives it.
    const std::unique_ptr<cli::PhraseWriter> writer = cli::MakePhraseWriter(format, sink);
    for (int32_t index = 0; index < table.m_count; ++index) {
      const PhraseEntry& entry = *table.GetAt(index);
      const std::string comp(cli::CompOf(entry));
      const std::string phrase(cli::PhraseOf(entry));
      // The phrase must be valid UTF-8 before the writer is asked; a null Refusal means that the
      // entry can be written.
      if (!IsValidUtf8(phrase) || writer->Refusal(comp, phrase) != nullptr) continue;
      writer->Write(comp, phrase);
      carried.emplace_back(comp, phrase);
    }
    writer->Finish();
  }
  const cli::ImportedRecords read = cli::ReadPhraseRecords(format, sink.bytes);
  Require(read.problems.empty(), "a written file read back with problems");
  // Equal sizes must be established first, since the loop below indexes `read.records` by
  // positions in `carried`.
  Require(read.records.size() == carried.size(), "a written file read back with other records");
  for (size_t i = 0; i < carried.size(); ++i) {
    Require(read.records[i].comp == carried[i].first, "a comp came back changed");
    Require(read.records[i].phrase == carried[i].second, "a phrase came back changed");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = WriteScratchFile("userdef.txt", bytes);
  CPhraseTable table;
  const int32_t taken = table.Load(path.c_str());

  const cli::FileText utf8(TextEncoding::kUtf8);
  const cli::FileCheckReport report = cli::CheckPhraseFile(bytes, utf8);
  Require(report.entries == taken, "check counts other entries than Load takes");
  Require(report.droppedLines <= report.lines, "more lines dropped than there are");
  int64_t previous = 0;
  for (const cli::CheckFinding& finding : report.findings) {
    Require(finding.line >= previous && finding.line >= 1 && finding.line <= report.lines,
            "a finding out of line order or outside the file");
    previous = finding.line;
  }

  for (const std::string& name : cli::PhraseFormatNames(cli::FormatUse::kRead)) {
    cli::PhraseFormat format;
    Require(cli::FormatFromName(name, &format), "a format without its name");
    // The records are dropped, as arbitrary bytes have no expected reading; the call only has to
    // return normally.
    cli::ReadPhraseRecords(format, bytes);
    // Only a format that is also written can come back.
    if (cli::FormatCan(format, cli::FormatUse::kWrite)) CheckRoundTrip(format, table);
  }
  return 0;
}
