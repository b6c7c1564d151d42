/*
 * Makes the phrase files that the benchmarks read, each on its first request, and hands out paths
 * in one scratch directory. SavedFile and ShuffledFile go through MadeOnce, which runs the
 * matching Make function for a new size and kind and afterwards returns the remembered path. Both
 * Make functions take their entries from PhraseDataOfSize: one writes them through the phrase
 * table's own Save, the other puts the bytes together itself. A step that fails here ends the
 * process, so that no benchmark measures a partial file.
 */
#include "bench/phrase_files.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "phrases/phrase_table.h"

namespace {

// A directory of its own for the files, removed with everything in it at exit.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    // mkdtemp replaces the six X's in place, so the pattern has to be a writable string, and it
    // holds the real path only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "phrase-file-bench.XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    m_path = pattern;
  }
  ~ScratchDirectory() { std::filesystem::remove_all(m_path); }

  std::string File(const std::string& name) const { return (m_path / name).string(); }

 private:
  std::filesystem::path m_path;
};

const ScratchDirectory& Scratch() {
  // Made on the first call, so a program that asks for no file makes no directory.
  static const ScratchDirectory directory;
  return directory;
}

const char* KindName(PhraseKind kind) {
  return kind == PhraseKind::kChinese ? "chinese" : "ascii";
}

char* CopyOf(const char* text, size_t length) {
  // `length` leaves out the terminator: a phrase of 6 bytes takes a block of 7.
  auto* copy = static_cast<char*>(std::malloc(length + 1));
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

std::string MakeSavedFile(int32_t count, PhraseKind kind) {
  const std::string path =
      ScratchFile("saved-" + std::string(KindName(kind)) + "-" + std::to_string(count) + ".txt");
  CPhraseTable table;
  for (PhraseEntry entry : PhraseDataOfSize(count, kind).sorted) {
    // `entry` is a copy of the shared one, so pointing it at a phrase block of its own leaves the
    // data of PhraseDataOfSize as it was.
    entry.phrase = CopyOf(entry.phrase, static_cast<size_t>(entry.phraseLen));
    table.InsertSorted(entry);
  }
  if (table.Save(path.c_str()) != 1) std::abort();
  return path;
}

std::string MakeShuffledFile(int32_t count, PhraseKind kind) {
  const std::string path =
      ScratchFile("shuffled-" + std::string(KindName(kind)) + "-" + std::to_string(count) + ".txt");
  std::string bytes;
  for (const PhraseEntry& entry : PhraseDataOfSize(count, kind).shuffled) {
    bytes.append(entry.comp, static_cast<size_t>(entry.compLen)).append(" = ");
    bytes.append(entry.phrase, static_cast<size_t>(entry.phraseLen)).append("\r\n");
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  // fclose is checked too, as buffered bytes may reach the disk only then and fail there.
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
      std::fclose(file) != 0) {
    std::abort();
  }
  return path;
}

template <std::string (*Make)(int32_t, PhraseKind)>
const std::string& MadeOnce(int32_t count, PhraseKind kind) {
  // Each Make function instantiates its own map, so a saved and a shuffled file of the same size
  // and kind don't collide. References into a std::map stay valid when others are added, which
  // lets callers keep the returned path.
  static std::map<std::pair<int32_t, PhraseKind>, std::string> paths;
  std::string& path = paths[{count, kind}];
  if (path.empty()) path = Make(count, kind);
  return path;
}

}  // namespace

const std::string& SavedFile(int32_t count, PhraseKind kind) {
  return MadeOnce<MakeSavedFile>(count, kind);
}

const std::string& ShuffledFile(int32_t count, PhraseKind kind) {
  return MadeOnce<MakeShuffledFile>(count, kind);
}

std::string ScratchFile(const std::string& name) {
  return Scratch().File(name);
}

std::string ContentsOf(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) std::abort();
  // The string gets its full size first, and fread must then fill it exactly; a shorter read
  // aborts.
  std::string contents(std::filesystem::file_size(path), '\0');
  if (std::fread(contents.data(), 1, contents.size(), file) != contents.size()) std::abort();
  std::fclose(file);
  return contents;
}
