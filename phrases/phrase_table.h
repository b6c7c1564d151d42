#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "container/allocation.h"
#include "container/block_array.h"
#include "phrases/file_identity.h"
#include "phrases/file_problem.h"
#include "phrases/phrase_entry.h"

class CUtf8StreamCheck;

// The phrase dictionary: entries kept in ascending comp order, each comp at most once. The
// table owns every entry's phrase text: whoever builds an entry allocates its phrase with
// malloc, and once the entry is in the table only the table frees it.
class CPhraseTable : public CBlockArray<PhraseEntry> {
 public:
  // Results of the keyed operations; an index (0 or more) means success. The dialog relies on
  // these numbers.
  static constexpr int32_t kNotFound = -1;  // also: Add found the comp already present
  static constexpr int32_t kBadComp = -2;
  static constexpr int32_t kBadPhrase = -3;
  // Memory ran out before the entry could be stored. It shares its number with kBadPhrase so
  // that the dialog reports the input as not taken and changes nothing; -1 would make it offer
  // to modify an entry that does not exist.
  static constexpr int32_t kNoMemory = kBadPhrase;

  static constexpr int32_t kMaxCompLen = 20;
  static constexpr int32_t kMaxPhraseLen = 1000;
  // How Load reads the file: a line that begins with kCommentChar is a comment, and a line of
  // more than kLinePieceBytes bytes, its line end counted as one, arrives in pieces of that
  // many, each parsed as a line of its own.
  static constexpr char kCommentChar = '#';
  static constexpr int32_t kLinePieceBytes = 1099;

  CPhraseTable() = default;
  // Frees every phrase and every block.
  ~CPhraseTable() override;

  CPhraseTable(const CPhraseTable&) = delete;
  CPhraseTable& operator=(const CPhraseTable&) = delete;

  // The comp and phrase rules for typed input; 1 for true, 0 for false. A comp is empty or
  // 1 to 20 bytes of "a" to "z", "." and "-" that does not begin with "."; a phrase has at
  // most 1000 bytes, all of which the file can keep (IsKeepablePhrase). The texts must not be
  // null.
  static constexpr int32_t IsCompChar(char c) {
    return ((c >= 'a' && c <= 'z') || c == '.' || c == '-') ? 1 : 0;
  }
  static int32_t IsValidComp(const char* comp);
  static int32_t IsValidPhrase(const char* phrase);
  // 1 when the phrase holds no LF, CR or Ctrl-Z (CLineReader::kEndOfInput) and does not begin with
  // a blank (space or tab): written into the file, a LF would end the entry's line and make a new
  // entry of the rest, a CR reads as a line end to most other programs, a Ctrl-Z ends the file for
  // the next Load, and the blanks after "=" belong to the separator when the file is read. Every
  // other byte comes back from the file as it was written, tabs and other control bytes included (a
  // NUL cannot be in a text at all).
  static int32_t IsKeepablePhrase(const char* phrase);
  static constexpr int32_t IsBlank(char c) { return c == ' ' || c == '\t' ? 1 : 0; }

  // Stores a built entry at its place in comp order. Returns its index, kNotFound when its
  // comp is present, or kNoMemory when no block could be had. Only on success does the table
  // take over `entry.phrase`; otherwise the caller still owns it. Leaves m_modified alone.
  int32_t InsertSorted(const PhraseEntry& entry);

  // The keyed operations. Each returns the index of the entry concerned or a negative result
  // code; invalid input is refused before anything is allocated or looked up, an invalid comp
  // first. Add, Remove and Modify set m_modified when they succeed. The texts must not be null.
  //
  // Add: kNotFound when the comp is present, kBadComp, kBadPhrase, or kNoMemory.
  int32_t Add(const char* comp, const char* phrase);
  // Remove: kNotFound when no entry has this text as its comp; the text is not validated.
  int32_t Remove(const char* comp);
  // Modify: replaces the phrase of a present comp; kNotFound, kBadComp, kBadPhrase, or
  // kNoMemory (then the old phrase stays).
  int32_t Modify(const char* comp, const char* phrase);
  // Find: kNotFound when absent or when the comp breaks the comp rule. Changes no entry.
  int32_t Find(const char* comp);
  // FindStored: kNotFound when no entry has this text as its comp; the text is not validated,
  // so that an entry the file gave with a comp the rule refuses (one beginning with ".") is
  // found as Remove finds it. Changes no entry.
  int32_t FindStored(const char* comp);
  // Stores a copy of the entry `comp` = `length` bytes of `phrase` as they are, without the
  // rules for typed text: for putting back an entry the table or its file held. Returns its
  // index, kNotFound when the comp is present, kBadComp when it is over kMaxCompLen bytes,
  // or kNoMemory. Leaves m_modified alone.
  int32_t InsertCopy(const char* comp, const char* phrase, int32_t length);
  // Gives entry `index` (0 <= index < m_count) a copy of `length` bytes of `phrase` as they
  // are, without the rules for typed text: for putting back a phrase the table held, such as
  // one from the file with a lone CR. Returns `index`, or kNoMemory and then the old phrase
  // stays. Sets m_modified.
  int32_t ReplacePhrase(int32_t index, const char* phrase, int32_t length);
  // Empties the table and sets m_modified, even when it was empty already.
  void RemoveAll();

  // The phrase file. Load merges the file's entries into the table, an entry already present
  // winning over a line with the same comp, then clears m_modified; it returns the number of
  // lines taken, or 0 (changing nothing) when the file cannot be opened. Save replaces the
  // file with the table, sorted, one "comp = phrase" line with CR LF per entry; it returns 1
  // once the whole new file is on disk and 0 otherwise, and then the old file is untouched.
  // The path must not be null.
  //
  // A Save holds a lock that every Save of this program takes, so that Saves of the same file
  // follow one another. A file that began with a UTF-8 byte-order mark keeps it.
  //
  // With `phrasesUtf8`, Load also finds out whether every phrase it takes is UTF-8, at a small
  // part of the cost of checking each phrase after: the file's bytes go to it as they are read
  // (and a line too long for one piece, which may be cut inside a character, gives it up), so
  // that it tells whether they all are, and then every phrase is.
  int32_t Load(const char* path, CUtf8StreamCheck* phrasesUtf8 = nullptr);
  int32_t Save(const char* path);
  // Save, but only when the file at `path`, looked at under the lock, is still `expected`:
  // otherwise 0, with kChangedByAnotherProgram as the failure and the file untouched. For
  // replacing only the file that the user knows of, even when another program (or another
  // Save of this one) writes it at the same time.
  int32_t SaveOver(const char* path, const FileIdentity& expected);
  // After a Save that gave 0: why.
  const FileFailure& SaveFailure() const { return m_saveFailure; }
  // After a Save that gave 0: the path of a copy of the file's old contents when they could
  // not be put back (the file then holds other bytes), for telling the user; else empty.
  const std::string& OldContentsCopyPath() const { return m_oldContentsCopyPath; }

  // What the last Load found in its file, for the questions to ask before a Save replaces it.
  // A successful Save makes the file it wrote the one remembered and clears the rest, since
  // that file holds exactly the table.
  //
  // The file Load read, as it was when opened; when it could not be opened, whatever stood at
  // the path then ("no file" when nothing did, and before any Load).
  FileIdentity m_fileIdentity;
  // 1 when the reading stopped on a read error, so that the file holds more than the table.
  int32_t m_readStoppedOnError = 0;
  // Why a file that stands at the path could not be opened for reading (permission denied,
  // say, or a symbolic link that Save would not follow either), so that the table lacks all
  // of it; kNone when it was read or when nothing stands there. A directory or device there
  // is no phrase file and counts as nothing.
  FileFailure m_openFailure;
  // 1 when the file began with a UTF-8 byte-order mark, which Save then writes again.
  int32_t m_hasByteOrderMark = 0;
  // The lines of the file that are not in the table as they stand, which a Save would leave
  // out: comment lines, lines starting with NUL or holding one (which hides the rest of the
  // line), lines that do not parse (empty lines and lines of blanks only excepted), later
  // lines repeating a comp, lines whose entry found no memory, over-long lines (of which some
  // piece was not taken), and the lines behind a Ctrl-Z that hold more than blanks (the one
  // holding it too, when text follows it there). Each line counts once.
  int32_t m_skippedLineCount = 0;
  int32_t m_firstSkippedLine = 0;  // its number, counting from 1; 0 when none
  // 1 when the file at `path` is no longer the one remembered above: another program wrote,
  // replaced, created or removed it since. The path must not be null.
  int32_t HasFileChanged(const char* path) const;

  // Parses one line of the file (without its line end) into a cleared entry; 1 when the line
  // fits the grammar and `entry` owns a fresh phrase copy, 0 when it is rejected (or the copy
  // could not be allocated), and then nothing is allocated. Neither pointer may be null.
  static int32_t ParseLine(const char* line, PhraseEntry* entry);
  // The same for a line whose length, up to its first NUL, the caller knows already.
  static int32_t ParseLine(const char* line, size_t length, PhraseEntry* entry);
  // ParseLine without the phrase copy: `entry->phrase` points into `line`, and nothing is
  // allocated. Reads only the `length` bytes of `line`, which need no NUL behind them.
  static bool ParseLineInPlace(const char* line, size_t length, PhraseEntry* entry);

 private:
  // The two ways of InsertSorted: an entry that sorts after the last one (or into an empty
  // table) is appended with that one comparison; any other is searched for and inserted.
  // Inline, as Load calls them for every line.
  bool SortsAfterLast(const PhraseEntry& entry) {
    // A file that Save wrote arrives in comp order. An entry that sorts after the last one goes
    // to the end with one comparison instead of a search of some twenty probes, which would
    // more than double the cost of loading a large file; the result, the table and its cursor
    // come out as the search would leave them.
    return m_count == 0 || CompareComp(&entry, &m_lastBlock->items[m_lastBlock->used - 1]) > 0;
  }
  int32_t AppendSorted(const PhraseEntry& entry) {
    return Append(entry) < 0 ? kNoMemory : m_count - 1;
  }
  int32_t InsertBySearch(const PhraseEntry& entry);
  // A malloc'ed copy of `length` bytes of `text` and a NUL, or null when memory runs out.
  static char* CopyPhrase(const char* text, int32_t length) {
    const size_t size = static_cast<size_t>(length) + 1;
    auto* copy = static_cast<char*>(allocation::AllocateBytes(size));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, text, size - 1);
    copy[size - 1] = '\0';
    return copy;
  }
  // Fills `key` with `comp` for a lookup; false when the text is too long to be a comp.
  static bool MakeKey(const char* comp, PhraseEntry* key);
  // The index of the entry whose comp equals the key's, or kNotFound.
  int32_t IndexOf(const PhraseEntry& key);

  int32_t SaveChecked(const char* path, const FileIdentity* expected);

  FileFailure m_saveFailure;
  std::string m_oldContentsCopyPath;
};
