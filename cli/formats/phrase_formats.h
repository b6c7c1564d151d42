#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The formats that export writes and import reads, all UTF-8 text. The format table
// (phrase_formats.cpp) has a row for each, in this order, which says whether it is read, written
// or both; the compiler checks the two against each other, kCount included.
enum class PhraseFormat { kFcitx5, kRime, kTsv, kCsv, kJson, kCount };

// What a command asks of a format.
enum class FormatUse { kRead, kWrite };

// Whether `format` can be read or written.
bool FormatCan(PhraseFormat format, FormatUse use);

// The names of the formats that can be used so, on the command line, in the table's order, and
// the format of a name; false when there is none of that name.
std::vector<std::string> PhraseFormatNames(FormatUse use);
bool FormatFromName(std::string_view name, PhraseFormat* format);

// Where written text goes: standard output, or the new contents of a file.
class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void Put(std::string_view text) = 0;
  // Room for up to `size` bytes written straight into the sink, as many as the writer then
  // gives to Added with the end of what it wrote; no other call comes between the two. This
  // sink's room is a piece of its own, which Added puts whole: what a writer wrote is there
  // when Added returns.
  virtual char* Room(size_t size);
  virtual void Added(const char* end);

 private:
  std::string m_room;
};

// Text to a stream, gathered in large pieces: a million short lines cost a million calls of
// the stream otherwise. Writes the rest when destroyed. Its room is in the piece it gathers.
class StreamSink : public TextSink {
 public:
  explicit StreamSink(FILE* stream) : m_stream(stream) {}
  ~StreamSink() override { Flush(); }
  StreamSink(const StreamSink&) = delete;
  StreamSink& operator=(const StreamSink&) = delete;

  void Put(std::string_view text) override;
  char* Room(size_t size) override;
  void Added(const char* end) override;

 private:
  static constexpr size_t kPieceSize = 64 * 1024;

  void Flush();

  FILE* m_stream;
  std::unique_ptr<char[]> m_piece;
  size_t m_capacity = 0;
  size_t m_size = 0;
};

// Writes entries in one format: the constructor writes what comes before the first entry, the
// destructor nothing; Finish writes what comes after the last.
class PhraseWriter {
 public:
  virtual ~PhraseWriter() = default;
  PhraseWriter(const PhraseWriter&) = delete;
  PhraseWriter& operator=(const PhraseWriter&) = delete;

  // Why the format cannot carry the entry unchanged, or null when it can; then Write may be
  // called. `comp` and `phrase` must be UTF-8.
  const char* Refusal(std::string_view comp, std::string_view phrase) const;
  virtual void Write(std::string_view comp, std::string_view phrase) = 0;
  // Refusal, and Write when it gives null: returns what Refusal gave. Most entries go in one pass
  // over the phrase (WritePlain).
  const char* WriteUnlessRefused(std::string_view comp, std::string_view phrase);
  virtual void Finish() {}

 protected:
  explicit PhraseWriter(TextSink& sink) : m_sink(sink) {}
  // What this format cannot carry beyond what none can (a line break); `holdsTab` tells
  // whether the phrase holds a tab.
  virtual const char* FormatRefusal(std::string_view comp, std::string_view phrase,
                                    bool holdsTab) const = 0;
  // Writes the entry as Write does and returns true when the format carries it and its phrase
  // goes in as it is (CopyPlain, with the bytes the format escapes); otherwise writes nothing
  // and returns false.
  virtual bool WritePlain(std::string_view comp, std::string_view phrase) = 0;
  void Put(std::string_view text) { m_sink.Put(text); }
  // Writing straight into the sink: see TextSink::Room.
  char* Room(size_t size) { return m_sink.Room(size); }
  void Added(const char* end) { m_sink.Added(end); }
  // `text` at `out`; the end of it.
  static char* Copy(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
  }

 private:
  TextSink& m_sink;
};

// A writer of `format`, which is written (FormatCan).
std::unique_ptr<PhraseWriter> MakePhraseWriter(PhraseFormat format, TextSink& sink);

// The first line of a file that export --install wrote. fcitx5 passes over a line without a
// phrase and Rime over one that begins with "#", so both read the file as if it were not there.
inline constexpr std::string_view kInstalledFileMark = "#written-by-tarnel-phrases";

// One record of an imported file, as the format gives it, before the table's rules are applied.
// The texts are views into the file's text where they stand in it as they are, and into the
// records' own decoded texts where the format's quotes or escapes had to be undone.
struct ImportRecord {
  std::string_view comp;
  std::string_view phrase;
  int64_t line;  // where the record begins, 1 for the first line
};

// A part of an imported file that gives no record, and why.
struct ImportProblem {
  int64_t line;
  std::string message;
};

// The records read from a file, valid as long as the file's text they were read from. A file
// of a hundred thousand records holds as many comps and phrases: where they stand in the file as
// they are, the records point at them there rather than each making strings of its own.
struct ImportedRecords {
  ImportedRecords() = default;
  // Moved, the decoded texts stay where they are, and the records' views with them; a copy's
  // would point into the texts of the records copied.
  ImportedRecords(ImportedRecords&&) = default;
  ImportedRecords& operator=(ImportedRecords&&) = default;
  ImportedRecords(const ImportedRecords&) = delete;
  ImportedRecords& operator=(const ImportedRecords&) = delete;

  // A text of a record that is not in the file as it stands, kept for the record's view.
  std::string_view Keep(std::string text) { return decoded.emplace_back(std::move(text)); }

  std::vector<ImportRecord> records;
  std::vector<ImportProblem> problems;
  int64_t headerLine = 0;  // the line of the header row left out, 0 when none was
  // The file is one line, and each `line` above is the number of a record in it instead.
  bool placesAreRecordNumbers = false;
  // The texts that Keep kept; a deque leaves each where it is as more come.
  std::deque<std::string> decoded;
};

// Whether the first record of a format with columns (tsv, csv) is a header of column names.
enum class HeaderRow {
  kGuess,    // it is when each of its fields is a column name (comp, phrase, key, ...)
  kPresent,  // it is, whatever it holds
  kAbsent,   // it is an entry
};

// The records of a whole file in `format`, which is read (FormatCan); a UTF-8 byte-order mark at
// its start is passed over. The records' views point into `text`, which must outlive them.
ImportedRecords ReadPhraseRecords(PhraseFormat format, std::string_view text,
                                  HeaderRow header = HeaderRow::kGuess);

// The readers and writers of each format, one pair to a file.
std::unique_ptr<PhraseWriter> MakeFcitx5Writer(TextSink& sink);
std::unique_ptr<PhraseWriter> MakeRimeWriter(TextSink& sink);
std::unique_ptr<PhraseWriter> MakeTsvWriter(TextSink& sink);
std::unique_ptr<PhraseWriter> MakeCsvWriter(TextSink& sink);
std::unique_ptr<PhraseWriter> MakeJsonWriter(TextSink& sink);
void ReadFcitx5(std::string_view text, ImportedRecords* imported);
void ReadRime(std::string_view text, ImportedRecords* imported);
void ReadTsv(std::string_view text, ImportedRecords* imported);
void ReadCsv(std::string_view text, ImportedRecords* imported);
void ReadJson(std::string_view text, ImportedRecords* imported);

// Calls `visit(line, number)` for each line of `text` without its line end (LF, or CR LF as
// spreadsheets and other systems write it); a last line without a line end counts too.
template <typename Visitor>
void ForEachLine(std::string_view text, Visitor visit) {
  int64_t number = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    const size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    if (end > start && text[end - 1] == '\r') --end;
    visit(text.substr(start, end - start), ++number);
    start = next;
  }
}

}  // namespace cli
