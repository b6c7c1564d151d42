#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Both from the directory of the system the build is for, phrases/posix/ or phrases/windows/.
#include "file_replacement.h"
#include "heap_block.h"
#include "phrases/deferred_lines.h"
#include "phrases/line_reader.h"
#include "phrases/phrase_table.h"
#include "phrases/utf8.h"

namespace {

// Holds every line in the written form (at most 1023 bytes before its line end); a longer
// line arrives in pieces that are parsed as lines of their own.
constexpr int kLineBufferSize = CPhraseTable::kLinePieceBytes + 1;  // and the NUL

// A phrase this short whose heap block has room for this many bytes is copied with a move of
// this fixed size: a copy whose length is known only at run time branches on it, and over a
// million lines of mixed lengths those branches, mispredicted, cost as much as writing the
// file.
constexpr size_t kShortPhraseCopy = 16;

// Room for the longest line as FormatLine writes it.
constexpr size_t kLineRoom =
    sizeof(PhraseEntry::comp) + 3 + static_cast<size_t>(CPhraseTable::kMaxPhraseLen) + 2;

// Writes the line "comp = phrase" and CR LF of `entry` at `out` and returns its end. The
// comp and a short phrase are copied in moves of a fixed size; what follows each then
// overwrites the bytes copied past its end.
char* FormatLine(const PhraseEntry& entry, char* out) {
  std::memcpy(out, entry.comp, sizeof(entry.comp));
  out += entry.compLen;
  std::memcpy(out, " = ", 3);
  out += 3;
  const size_t phraseLen = static_cast<size_t>(entry.phraseLen);
  // The phrase comes from malloc, which lets its owner use every byte it reports usable.
  if (phraseLen <= kShortPhraseCopy && UsableHeapBlockSize(entry.phrase) >= kShortPhraseCopy) {
    std::memcpy(out, entry.phrase, kShortPhraseCopy);
  } else {
    std::memcpy(out, entry.phrase, phraseLen);
  }
  out += phraseLen;
  std::memcpy(out, "\r\n", 2);
  return out + 2;
}

const char* SkipBlanks(const char* text) {
  while (CPhraseTable::IsBlank(*text)) ++text;
  return text;
}

// An empty line or one of blanks only holds nothing that leaving it out could lose.
bool IsBlankLine(const char* line) {
  return *SkipBlanks(line) == '\0';
}

}  // namespace

int32_t CPhraseTable::ParseLine(const char* line, PhraseEntry* entry) {
  return ParseLine(line, std::strlen(line), entry);
}

int32_t CPhraseTable::ParseLine(const char* line, size_t length, PhraseEntry* entry) {
  if (!ParseLineInPlace(line, length, entry)) return 0;
  // Without its copy the line is skipped like a rejected one; the load goes on.
  entry->phrase = CopyPhrase(entry->phrase, entry->phraseLen);
  return entry->phrase != nullptr ? 1 : 0;
}

namespace {

// What each byte can be in the comp and the separator of a line, looked up once a byte instead
// of compared against each rule.
enum LineByteClass : uint8_t { kOtherByte, kCompByte, kBlankByte };

constexpr std::array<uint8_t, 256> kLineByteClasses = [] {
  std::array<uint8_t, 256> classes{};
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    if (CPhraseTable::IsCompChar(c)) classes[byte] = kCompByte;
    if (CPhraseTable::IsBlank(c)) classes[byte] = kBlankByte;
  }
  return classes;
}();

constexpr uint64_t kLowBits = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// Bit 7 of each byte of the result is set exactly when that byte of `word` lies in [low, high]
// (1 <= low <= high < 0x80): the sums of the low seven bits carry into bit 7 without crossing
// into the next byte.
constexpr uint64_t BytesWithin(uint64_t word, uint8_t low, uint8_t high) {
  const uint64_t sevenBits = word & ~kHighBits;
  const uint64_t atLeastLow = sevenBits + kLowBits * (0x80 - low);
  const uint64_t aboveHigh = sevenBits + kLowBits * (0x7F - high);
  return atLeastLow & ~aboveHigh & ~word & kHighBits;
}

// Bit 7 set in each byte of `word` that is a comp character: "a" to "z", "-" and ".".
constexpr uint64_t CompBytesOf(uint64_t word) {
  static_assert(CPhraseTable::IsCompChar('-') && CPhraseTable::IsCompChar('.') && '.' == '-' + 1 &&
                !CPhraseTable::IsCompChar('-' - 1) && !CPhraseTable::IsCompChar('.' + 1));
  return BytesWithin(word, 'a', 'z') | BytesWithin(word, '-', '.');
}

const char* SkipBlanksBefore(const char* at, const char* end) {
  while (at != end && kLineByteClasses[static_cast<unsigned char>(*at)] == kBlankByte) ++at;
  return at;
}

}  // namespace

bool CPhraseTable::ParseLineInPlace(const char* line, size_t length, PhraseEntry* entry) {
  // The comp is found and copied eight bytes at a time while eight bytes of the line are left.
  // A word goes into the record whole, the bytes past the comp masked off: the comp has room
  // for two words and then the third runs into compLen and phraseLen, which are set below.
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  static_assert(offsetof(PhraseEntry, comp) == 0 && offsetof(PhraseEntry, phrase) >= 24,
                "three words of comp stay in the record");
  auto* const record = reinterpret_cast<char*>(entry);
  size_t compLen = 0;
  for (; length - compLen >= sizeof(uint64_t); compLen += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, line + compLen, sizeof(word));
    const uint64_t others = ~CompBytesOf(word) & kHighBits;
    const size_t run = others == 0 ? sizeof(word) : std::countr_zero(others) / 8;
    // More than kMaxCompLen comp bytes refuse the line whatever follows them.
    if (compLen + run > static_cast<size_t>(kMaxCompLen)) return false;
    if (run < sizeof(word)) word &= (uint64_t{1} << (8 * run)) - 1;
    std::memcpy(record + compLen, &word, sizeof(word));
    if (run < sizeof(word)) {
      compLen += run;
      break;
    }
  }
  // The last bytes of a short line one at a time.
  if (length - compLen < sizeof(uint64_t)) {
    for (; compLen < length &&
           kLineByteClasses[static_cast<unsigned char>(line[compLen])] == kCompByte;
         ++compLen) {
      if (compLen == static_cast<size_t>(kMaxCompLen)) return false;
      entry->comp[compLen] = line[compLen];
    }
  }
  entry->compLen = static_cast<int8_t>(compLen);
  entry->comp[compLen] = '\0';

  const char* const end = line + length;
  const char* separator = SkipBlanksBefore(line + compLen, end);
  if (separator == end || *separator != '=') return false;
  const char* phrase = SkipBlanksBefore(separator + 1, end);
  const size_t phraseLen = static_cast<size_t>(end - phrase);
  if (phraseLen > static_cast<size_t>(kMaxPhraseLen)) return false;
  entry->phrase = const_cast<char*>(phrase);
  entry->phraseLen = static_cast<int16_t>(phraseLen);
  return true;
}

int32_t CPhraseTable::Load(const char* path, CUtf8StreamCheck* phrasesUtf8) {
  CLineReader reader(kCommentChar);
  // A link that Save would not follow is not read either: which file it leads to is another
  // user's choice.
  const FileFailure links = LinkNotToFollow(path);
  const bool refused = links.problem == FileProblem::kLinkNotFollowed;
  if (refused || !reader.Open(path)) {
    m_openFailure = refused ? links : reader.OpenFailure();
    // What stands there is no change of another program's that a Save should ask about.
    m_fileIdentity = FileIdentity::OfPath(path);
    return 0;
  }
  m_openFailure = {};
  reader.CheckUtf8With(phrasesUtf8);
  CSkippedLines skipped;
  reader.NotePassedOverLinesIn(&skipped);
  m_hasByteOrderMark = reader.SkipByteOrderMark() ? 1 : 0;
  char line[kLineBufferSize];
  int32_t taken = 0;
  // A file in comp order goes in line by line, each entry appended. From the first line out
  // of order on, the entries wait and go in together at the end, sorted: inserted one by one,
  // each would shift half a block. Without memory for them to wait, the rest goes in line by
  // line after those that wait.
  CDeferredLines deferred(&skipped);
  bool deferring = false;
  bool mayDefer = true;
  PhraseEntry previous;
  previous.compLen = -1;
  size_t length = 0;
  while (reader.ReadLine(line, sizeof(line), &length) != nullptr) {
    PhraseEntry entry;
    std::memset(&entry, 0, sizeof(entry));
    if (!ParseLineInPlace(line, length, &entry)) {
      if (!IsBlankLine(line)) skipped.Note(reader.LineNumber());
      continue;
    }
    // InsertSorted's two ways, with the test of the order between them.
    const bool sortsAfterLast = !deferring && SortsAfterLast(entry);
    if (!sortsAfterLast && !deferring && mayDefer && previous.compLen >= 0 &&
        CompareComp(&entry, &previous) <= 0) {
      deferring = true;
    }
    std::memcpy(previous.comp, entry.comp, sizeof(entry.comp));
    previous.compLen = entry.compLen;
    if (deferring) {
      if (deferred.Add(entry, reader.LineNumber())) continue;
      taken += deferred.MergeInto(*this);
      deferring = false;
      mayDefer = false;
    }
    // Without its phrase copy the line is skipped like a rejected one; the load goes on. A
    // comp already present keeps its entry; an entry that found no room is dropped too.
    entry.phrase = CopyPhrase(entry.phrase, entry.phraseLen);
    if (entry.phrase != nullptr &&
        (sortsAfterLast ? AppendSorted(entry) : InsertSorted(entry)) >= 0) {
      ++taken;
    } else {
      std::free(entry.phrase);
      skipped.Note(reader.LineNumber());
    }
  }
  taken += deferred.MergeInto(*this);
  reader.Close();
  m_fileIdentity = reader.Identity();
  m_readStoppedOnError = reader.ReadFailed() ? 1 : 0;
  m_skippedLineCount = skipped.Count();
  m_firstSkippedLine = skipped.First();
  m_modified = 0;
  return taken;
}

int32_t CPhraseTable::HasFileChanged(const char* path) const {
  return FileIdentity::OfPath(path) == m_fileIdentity ? 0 : 1;
}

int32_t CPhraseTable::Save(const char* path) {
  return SaveChecked(path, nullptr);
}

int32_t CPhraseTable::SaveOver(const char* path, const FileIdentity& expected) {
  return SaveChecked(path, &expected);
}

int32_t CPhraseTable::SaveChecked(const char* path, const FileIdentity* expected) {
  CFileReplacement replacement;
  bool saved = false;
  if (replacement.Begin(path, expected)) {
    CDescriptorWriter& writer = replacement.Writer();
    bool written = m_hasByteOrderMark == 0 ||
                   writer.Write(kUtf8ByteOrderMark.data(), kUtf8ByteOrderMark.size());
    // Block by block: a walk by index would look up each entry's block again.
    for (const BlockType* block = m_firstBlock; written && block != nullptr; block = block->next) {
      for (uint32_t item = 0; written && item < block->used; ++item) {
        char* line = writer.Reserve(kLineRoom);
        written = line != nullptr;
        if (written) writer.Keep(static_cast<size_t>(FormatLine(block->items[item], line) - line));
      }
    }
    // A failed write fails the commit too, which then leaves or puts back the old contents.
    saved = replacement.Commit();
  }
  m_oldContentsCopyPath = replacement.KeptCopyPath();
  m_saveFailure = saved ? FileFailure{} : replacement.Failure();
  if (!saved) return 0;
  // The file now holds exactly the table: nothing of it is unread or left out any more. Its
  // identity is the one it had when the lock was let go of, so that a Save by another program
  // right after this one is seen as the change it is.
  m_fileIdentity = replacement.WrittenIdentity();
  m_readStoppedOnError = 0;
  m_openFailure = {};
  m_skippedLineCount = 0;
  m_firstSkippedLine = 0;
  return 1;
}
