// The phrase file: load, save and load again gives the same table, and saving that gives the
// same bytes; loading into a table with entries merges the file into them. A table built by Add
// round-trips too: Add refuses what the file cannot give back (leading blanks, which loading
// takes for the separator, and a LF, a CR or a Ctrl-Z, which cut the file apart).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "phrases/phrase_table.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries EntriesOf(CPhraseTable& table) {
  Require(table.Verify() == nullptr, table.Verify() != nullptr ? table.Verify() : "");
  Entries entries;
  for (int32_t index = 0; index < table.m_count; ++index) {
    const PhraseEntry* entry = table.GetAt(index);
    entries.emplace_back(std::string(entry->comp, static_cast<size_t>(entry->compLen)),
                         std::string(entry->phrase, static_cast<size_t>(entry->phraseLen)));
  }
  return entries;
}

// Saves `table`, loads the file into a fresh table and checks that the table came back as
// `expected`; returns the saved bytes.
std::string SaveAndReload(CPhraseTable& table, const Entries& expected, const char* name) {
  const std::string path = ScratchDirectory() + "/" + name;
  Require(table.Save(path.c_str()) == 1, "Save failed");
  CPhraseTable reloaded;
  Require(reloaded.Load(path.c_str()) == reloaded.m_count, "Load miscounted the lines taken");
  Require(EntriesOf(reloaded) == expected, "the saved table did not load back the same");
  return ReadWholeFile(path);
}

// Stores an entry as Load does, without the rules for typed input.
void Store(CPhraseTable& table, const std::string& comp, const char* phrase) {
  PhraseEntry entry;
  std::memset(&entry, 0, sizeof(entry));
  std::memcpy(entry.comp, comp.data(), comp.size());
  entry.compLen = static_cast<int8_t>(comp.size());
  entry.phraseLen = static_cast<int16_t>(std::strlen(phrase));
  entry.phrase = strdup(phrase);
  if (table.InsertSorted(entry) < 0) std::free(entry.phrase);
}

// Loading into a table that holds entries already: an entry present wins over the file's line
// with its comp, and the file's other entries come in as into an empty table.
void LoadMerges(const std::string& path, const Entries& loaded) {
  CPhraseTable table;
  std::map<std::string, std::string> expected;
  for (size_t i = 0; i < loaded.size(); ++i) {
    const std::string& comp = loaded[i].first;
    if (i % 2 == 0) expected.emplace(comp, "present");
    if (i % 3 == 0 && comp.size() < CPhraseTable::kMaxCompLen)
      expected.emplace(comp + "-", "extra");
  }
  for (const auto& [comp, phrase] : expected) Store(table, comp, phrase.c_str());
  const size_t present = expected.size();
  for (const auto& [comp, phrase] : loaded) expected.emplace(comp, phrase);
  table.m_modified = 1;
  Require(table.Load(path.c_str()) == static_cast<int32_t>(expected.size() - present),
          "Load into a table with entries miscounted the lines taken");
  Require(table.m_modified == 0, "Load left the table marked modified");
  Require(EntriesOf(table) == Entries(expected.begin(), expected.end()),
          "Load did not merge the file into the entries present");
}

// Mode 1: the input is the file. Every table that Load makes can be carried by the format.
void LoadSaveLoad(std::string_view file) {
  CPhraseTable table;
  const std::string path = WriteScratchFile("input", file);
  const int32_t taken = table.Load(path.c_str());
  Require(taken == table.m_count, "Load miscounted the lines taken");
  Require(table.m_modified == 0, "Load left the table marked modified");
  const Entries loaded = EntriesOf(table);
  for (const auto& [comp, phrase] : loaded) {
    Require(phrase.find_first_of("\n\x1A") == std::string::npos, "a loaded phrase holds LF");
    Require(phrase.empty() || (phrase[0] != ' ' && phrase[0] != '\t'),
            "a loaded phrase starts with a blank");
  }
  const std::string saved = SaveAndReload(table, loaded, "first");
  CPhraseTable reloaded;
  reloaded.Load((ScratchDirectory() + "/first").c_str());
  Require(SaveAndReload(reloaded, loaded, "second") == saved,
          "saving the reloaded table gave other bytes");
  LoadMerges(path, loaded);
}

// Mode 2: the input is a list of entries given to Add; each phrase's bytes come unchanged.
void AddSaveLoad(FuzzInput& input) {
  CPhraseTable table;
  while (!input.Empty()) {
    const std::string comp(input.Bytes(input.Byte() % 8));
    std::string phrase(input.Bytes(input.Byte()));
    phrase.resize(std::strlen(phrase.c_str()));
    table.Add(comp.c_str(), phrase.c_str());
  }
  Entries expected;
  for (const auto& [comp, phrase] : EntriesOf(table)) {
    Require(phrase.find_first_of("\n\r\x1A") == std::string::npos &&
                (phrase.empty() || !CPhraseTable::IsBlank(phrase[0])),
            "Add took a phrase that the file cannot give back");
    expected.emplace_back(comp, phrase);
  }
  const std::string saved = SaveAndReload(table, expected, "first");
  CPhraseTable reloaded;
  reloaded.Load((ScratchDirectory() + "/first").c_str());
  const std::string resaved = SaveAndReload(reloaded, expected, "second");
  Require(resaved == saved, "saving the reloaded table gave other bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  if (input.Byte() % 2 == 0) {
    LoadSaveLoad(input.Rest());
  } else {
    AddSaveLoad(input);
  }
  return 0;
}
